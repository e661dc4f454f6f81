// The scanner and checker: cut a blank-free expression into tokens, checking each one.
#pragma once

#include <cstdint>
#include <string_view>

#include "exprcalc/token.h"

namespace calc {

// Number of messages; an error code is always below it.
constexpr int kErrorCount = 14;

// Cuts and checks `text`; fills `tokens` and, on false, `errorCode` (0..13) with the first fault.
// Never writes past the list, whatever the text.
[[nodiscard]] bool ScanExpression(std::string_view text, TokenList& tokens, int& errorCode);

// The message of an error code (code page 437 bytes).
std::string_view ErrorMessage(int errorCode);

// The random generator of the constant RANDOM: seeded once at start-up.
void SeedRandom(std::uint32_t seed);
// The seed made from the time of day: high 16 bits seconds*256+hundredths, low hours*256+minutes.
std::uint32_t SeedFromTime(int hours, int minutes, int seconds, int hundredths);

}  // namespace calc
