// Conversion of an accepted token list to Polish form, and the names of the result.
#pragma once

#include "exprcalc/formula.h"
#include "exprcalc/token.h"

namespace calc {

// The Polish form of `tokens` (no names collected, nothing asked).
TokenList BuildPolishForm(const TokenList& tokens);

// Fills formula.polish from `tokens`, then collects the names; when there are parameters, asks
// their values (AskParameterValues) and substitutes them.
void ConvertToPolish(const TokenList& tokens, Formula& formula);

// Replaces formula.vars by the distinct names of formula.polish and the independent count.
void CollectNames(Formula& formula);
// Asks the value of every parameter of `vars` through the standard channels (the dialogue).
void AskParameterValues(VariableTable& vars);
// Turns every parameter name of formula.polish into a number holding its value.
void SubstituteParameters(Formula& formula);

}  // namespace calc
