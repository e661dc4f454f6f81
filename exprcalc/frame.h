// The calculator's framed screen and the reading of an expression line. All output goes through
// the standard output channel into the current window; the line comes from the standard input
// channel.
#pragma once

#include <string>
#include <string_view>

#include "console/page_text.h"

namespace calc {

// The title of the calculator's frame (code page 437 bytes), in both languages.
using FrameTitle = con::Cp437Text<"Lengyelformára hozás", "Into Polish form">;

// Clears the whole screen and draws the double-line frame in the normal attribute, the status line
// on row 25 and ` title ` in high intensity on row 1, centred at column 39 - length/2. Leaves the
// output window at the inner area (columns 2..79, rows 2..23), the cursor at its top-left and the
// high-intensity attribute in effect.
void DrawFrame(std::string_view title);

// Draws the frame, writes the prompt and reads one line with the line editor; returns it with every
// blank removed.
std::string ReadExpression();

}  // namespace calc
