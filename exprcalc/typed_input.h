// The reading of the numbers the dialogues ask for, from the standard input channel.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "real6/real6.h"

namespace calc {

// The longest word a typed real or a typed integer may have; the rest of the word is cut.
inline constexpr std::size_t kRealWordMax = 64;
inline constexpr std::size_t kIntegerWordMax = 32;

// A typed word as the number dialogues take it: cut to its first 64 bytes (32 for a count), then
// converted; a count must be a whole number in 0..65535. False when it does not convert; `value`
// is then unchanged.
[[nodiscard]] bool ParseTypedWord(std::string_view word, r6::Real6& value);
[[nodiscard]] bool ParseTypedCountWord(std::string_view word, std::uint16_t& value);
// A count of the command line, cut and converted as ParseTypedCountWord does, within 0..`max`
// (which may go beyond 65535).
[[nodiscard]] bool ParseCountWord(std::string_view word, std::uint32_t max, std::uint32_t& value);

// Reads one typed real (the next word of the input, the rest of its line discarded) into `value`,
// lines typed with the line history of `history`. False when the word does not convert; `value`
// is then unchanged.
[[nodiscard]] bool ReadTypedReal(r6::Real6& value,
                                 con::LineHistory history = con::LineHistory::lhParameterValues);

// Reads one typed whole number in 0..65535 into `value` (with the history of bounds and counts).
// False when the word is no whole number or lies outside that range.
[[nodiscard]] bool ReadTypedCount(std::uint16_t& value);

}  // namespace calc
