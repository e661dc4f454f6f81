// The parameter dialogue.
#pragma once

#include <span>

#include "exprcalc/formula.h"
#include "exprcalc/token.h"
#include "real6/real6.h"

namespace calc {

// Asks the value of every parameter of `vars` (every name but "X" and "Y") through the standard
// channels, in the order of the table, and stores it in its entry. The names in `known` have
// their values already: they are neither counted nor asked.
void AskParameterValues(VariableTable& vars, std::span<const TokenText> known = {});

// Asks the value of the independent variable `name` with a parameter's prompt; an empty line
// gives 0.
r6::Real6 AskIndependentValue(const TokenText& name);

}  // namespace calc
