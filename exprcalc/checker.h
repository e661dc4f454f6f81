// The checker of the scanner: decides for each raw token, against the last token already stored,
// whether the expression is still well formed, and runs the two closing checks. Used only by
// ScanExpression, which defines ClassifyToken beside its table of function names.
#pragma once

#include <optional>
#include <string_view>

#include "exprcalc/token.h"
#include "real6/real6.h"

namespace calc {

// The kind of a raw token: an operator character or function name is tkOperator, "(" and ")"
// tkParen, another letter run tkName, anything else (digits and points, or a constant's text
// starting with a blank) tkNumber.
TokenKind ClassifyToken(std::string_view raw);

// Checks the raw token `raw` of `kind` against the last token of `tokens` and updates
// `parenBalance`. Gives the error code of the fault, or nothing when the token is accepted; for an
// accepted number `value` receives its value.
std::optional<int> CheckToken(std::string_view raw, TokenKind kind, const TokenList& tokens,
                              int& parenBalance, r6::Real6& value);

// The checks after the last token: parentheses left open (12), then a last token that is an
// operator or a function (13).
std::optional<int> CheckClosing(const TokenList& tokens, int parenBalance);

}  // namespace calc
