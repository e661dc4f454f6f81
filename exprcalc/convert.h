// Conversion of an accepted token list to Polish form.
#pragma once

#include "exprcalc/formula.h"
#include "exprcalc/token.h"

namespace calc {

// The Polish form of `tokens` (no names collected, nothing asked).
TokenList BuildPolishForm(const TokenList& tokens);

// Fills formula.polish from `tokens`, then collects the names; when there are parameters, asks
// their values (AskParameterValues) and substitutes them.
void ConvertToPolish(const TokenList& tokens, Formula& formula);

}  // namespace calc
