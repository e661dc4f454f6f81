// Classifying the tokens of a normalised expression: number, operation or variable.
#pragma once

#include <string_view>

#include "exprlex/lex_token.h"

namespace exprlex {

// True when the whole of `token` reads as a number within the range of a Real6:
//   number   = mantissa [ "E" digit { digit } ]
//   mantissa = digit { digit } [ "." { digit } ] | "." { digit }
// and it fails when the mantissa's digits (point left out) as one whole number exceed the largest
// Real6, when the exponent is 64 or more, when the power of ten (exponent minus the digits after
// the point) lies outside -74..38, or when the value exceeds the largest Real6. A value too small
// for a Real6 is 0 and reads.
bool ReadsAsNumber(std::string_view token);

// lxNumber when the token reads as a number, else lxOperation when it equals a SymbolTable text,
// else lxVariable.
LexKind ClassifyLexToken(std::string_view token);

}  // namespace exprlex
