// The scanner and checker: cut a blank-free expression into tokens, checking each one.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "exprcalc/error_code.h"
#include "exprcalc/token.h"

namespace calc {

// The code given when a text holds more tokens than a TokenList can take (kMaxTokens): the token
// that finds the list full is not allowed there. A line of the 126-character line editor never
// gets it; only longer texts handed to ScanExpression directly can.
inline constexpr ErrorCode kTooManyTokensErrorCode = ErrorCode::ecForbiddenCharacter;

// Cuts and checks `text`; fills `tokens` and, on false, `errorCode` with the first fault. Never
// writes past the list, whatever the text. A number text whose digits, read as one whole number,
// exceed the largest Real6 fails with ecMalformedNumber.
[[nodiscard]] bool ScanExpression(std::string_view text, TokenList& tokens, ErrorCode& errorCode);

// Where a scan found its tokens and where it stopped (0-based positions in the text).
struct ScanPlaces {
  std::array<std::size_t, kMaxTokens> tokenStarts{};  // of every stored token, in list order
  std::size_t stopPosition = 0;
};

// ScanExpression, telling where each stored token starts and, on false, where the scan stopped:
// the first character of the token that raised the code (the character of no class for
// ecForbiddenCharacter), or text.size() for the closing checks (ecUnbalancedParentheses,
// ecEndsWithOperator) and the empty text.
[[nodiscard]] bool ScanExpression(std::string_view text, TokenList& tokens, ErrorCode& errorCode,
                                  ScanPlaces& places);

}  // namespace calc
