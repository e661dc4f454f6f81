// The scanner and checker: cut a blank-free expression into tokens, checking each one.
#pragma once

#include <cstdint>
#include <string_view>

#include "exprcalc/token.h"
#include "real6/real6.h"

namespace calc {

// Number of messages; an error code is always below it.
constexpr int kErrorCount = 14;

// The code given when a text holds more tokens than a TokenList can take (kMaxTokens): the token
// that finds the list full is not allowed there. A line of the 126-character line editor never
// gets it; only longer texts handed to ScanExpression directly can.
constexpr int kTooManyTokensErrorCode = 1;

// Cuts and checks `text`; fills `tokens` and, on false, `errorCode` (0..13) with the first fault.
// Never writes past the list, whatever the text. A number text whose digits, read as one whole
// number, exceed the largest Real6 fails with code 2.
[[nodiscard]] bool ScanExpression(std::string_view text, TokenList& tokens, int& errorCode);

// The message of an error code (code page 437 bytes).
std::string_view ErrorMessage(int errorCode);

// The random generator of the constant RANDOM: seeded once at start-up.
void SeedRandom(std::uint32_t seed);
// The next value of the generator, in [0, 1): seed := seed * 134775813 + 1 (mod 2^32), then
// seed / 2^32, exact in a Real6. Each RANDOM of a scanned text draws one.
r6::Real6 NextRandom();
// The seed made from the time of day: high 16 bits seconds*256+hundredths, low hours*256+minutes.
std::uint32_t SeedFromTime(int hours, int minutes, int seconds, int hundredths);

}  // namespace calc
