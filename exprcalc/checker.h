// The checker of the scanner: decides for each raw token, against the last token already stored,
// whether the expression is still well formed, and runs the two closing checks. Used only by
// ScanExpression.
#pragma once

#include <optional>
#include <string_view>

#include "exprcalc/error_code.h"
#include "exprcalc/token.h"
#include "real6/real6.h"

namespace calc {

// Checks the raw token `raw`, whose code is `op` (opSub for every "-": the scanner decides on the
// unary minus only after the check), against the last token of `tokens`, and updates
// `parenBalance`. Gives the fault, or nothing when the token is accepted; for an accepted number
// `value` receives its value.
std::optional<ErrorCode> CheckToken(std::string_view raw, OpCode op, const TokenList& tokens,
                                    int& parenBalance, r6::Real6& value);

// The checks after the last token: parentheses left open, then a last token that is an operator
// or a function.
std::optional<ErrorCode> CheckClosing(const TokenList& tokens, int parenBalance);

}  // namespace calc
