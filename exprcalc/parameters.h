// The parameter dialogue.
#pragma once

#include "exprcalc/formula.h"

namespace calc {

// Asks the value of every parameter of `vars` (every name but "X" and "Y") through the standard
// channels, in the order of the table, and stores it in its entry.
void AskParameterValues(VariableTable& vars);

}  // namespace calc
