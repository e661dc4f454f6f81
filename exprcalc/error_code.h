// The codes of the faults the scanner and the checker find in an expression, and their messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "system/messages.h"

namespace calc {

// The first fault of a rejected expression; the numbers are those of the messages, 0..13.
enum class ErrorCode : std::uint8_t {
  ecEmptyExpression = 0,
  ecForbiddenCharacter = 1,
  ecMalformedNumber = 2,
  ecMisplacedNumber = 3,
  ecMisplacedMinus = 4,
  ecMisplacedOperator = 5,
  ecMissingOperand = 6,
  ecMisplacedFunction = 7,
  ecMisplacedName = 8,
  ecMisplacedOpen = 9,
  ecUnmatchedClose = 10,
  ecMisplacedClose = 11,
  ecUnbalancedParentheses = 12,
  ecEndsWithOperator = 13,
};

inline constexpr std::size_t kErrorCodeCount = 14;

// The message of a code in `language` (code page 437 bytes, at most 50 characters; the English
// one no longer than the Hungarian, so that it fits the error line alike).
std::string_view ErrorMessage(ErrorCode code, con::Language language);
// The message in the screens' language.
std::string_view ErrorMessage(ErrorCode code);

}  // namespace calc
