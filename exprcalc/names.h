// The names of a Polish form: the independent variables "X" and "Y" and the parameters.
#pragma once

#include "exprcalc/formula.h"

namespace calc {

// Replaces formula.vars by the distinct names of formula.polish and the independent count.
void CollectNames(Formula& formula);
// Turns every parameter name of formula.polish into a number holding its value in formula.vars.
void SubstituteParameters(Formula& formula);

}  // namespace calc
