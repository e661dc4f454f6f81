// The calculator's framed screen, the reading of an expression line, and the reading of the
// numbers the dialogues ask for. All output goes through the standard output channel into the
// current window; all input comes from the standard input channel.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "real6/real6.h"

namespace calc {

// The title of the calculator's frame (code page 437 bytes).
inline constexpr std::string_view kFrameTitle = "Lengyelform\xA0ra hoz\xA0s";

// Clears the whole screen and draws the double-line frame in the normal attribute, the status line
// on row 25 and ` title ` in high intensity on row 1, centred at column 39 - length/2. Leaves the
// output window at the inner area (columns 2..79, rows 2..23), the cursor at its top-left and the
// high-intensity attribute in effect.
void DrawFrame(std::string_view title);

// Draws the frame, writes the prompt and reads one line with the line editor; returns it with every
// blank removed.
std::string ReadExpression();

// A typed word as the number dialogues take it: cut to its first 64 bytes (32 for a count), then
// converted; a count must be a whole number in 0..65535. False when it does not convert; `value`
// is then unchanged.
[[nodiscard]] bool ParseTypedWord(std::string_view word, r6::Real6& value);
[[nodiscard]] bool ParseTypedCountWord(std::string_view word, std::uint16_t& value);

// Reads one typed real (the next word of the input, the rest of its line discarded) into `value`.
// False when the word does not convert; `value` is then unchanged.
[[nodiscard]] bool ReadTypedReal(r6::Real6& value);

// Reads one typed whole number in 0..65535 into `value`. False when the word is no whole number or
// lies outside that range.
[[nodiscard]] bool ReadTypedCount(std::uint16_t& value);

}  // namespace calc
