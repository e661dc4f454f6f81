// The two listings of a pass: the tokens as the scanner cut them, and the Polish form with the
// number of independent variables. Both write through the standard output channel.
#pragma once

#include <string>

#include "exprcalc/formula.h"
#include "exprcalc/token.h"

namespace calc {

// One blank and 76 single horizontal lines: 77 characters, inside the 78-column inner window.
std::string RuleLine();

// The listings' token lines: every token followed by one blank (numbers in the fixed form of width
// 5 with 2 decimals); the Polish form's without its parentheses.
std::string TokenLine(const TokenList& tokens);
std::string PolishLine(const TokenList& polish);

// An empty line, the rule line, the token count, then every token followed by one blank (numbers
// in the fixed form of width 5 with 2 decimals), then an empty line.
void ListTokens(const TokenList& tokens);

// An empty line, the rule line, the count of the Polish form, an empty line, its tokens, the
// number of independent variables, and the rule line again.
void ListPolishForm(const Formula& formula);

}  // namespace calc
