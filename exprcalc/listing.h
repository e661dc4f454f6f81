// The two listings of a pass: the tokens as the scanner cut them, and the Polish form with the
// number of independent variables. Both write through the standard output channel.
#pragma once

#include <cstdint>
#include <string>

#include "exprcalc/formula.h"
#include "exprcalc/token.h"

namespace calc {

// One blank and 76 single horizontal lines: 77 characters, inside the 78-column inner window.
std::string RuleLine();

// How a listing line shows its numbers: as the screen does, in the fixed form of width 5 with 2
// decimals; or, for the batch mode's -p and the trace, that form followed by the full value where
// the fixed form does not give the value back (NumberWithFullValue).
enum class NumberShown : std::uint8_t { nsScreen, nsFullValue };

// The fixed form of `value` (width 5, 2 decimals), followed by " [", its 17-character form
// without the leading blank, and "]" when the fixed form reads back as another number:
// 0.0001 is " 0.00 [1.0000000000E-04]", 0.25 is " 0.25".
std::string NumberWithFullValue(r6::Real6 value);

// The listings' token lines: every token followed by one blank; the Polish form's without its
// parentheses.
std::string TokenLine(const TokenList& tokens, NumberShown shown = NumberShown::nsScreen);
std::string PolishLine(const TokenList& polish, NumberShown shown = NumberShown::nsScreen);

// An empty line, the rule line, the token count, then every token followed by one blank (numbers
// in the fixed form of width 5 with 2 decimals), then an empty line.
void ListTokens(const TokenList& tokens);

// An empty line, the rule line, the count of the Polish form, an empty line, its tokens, the
// number of independent variables, and the rule line again.
void ListPolishForm(const Formula& formula);

}  // namespace calc
