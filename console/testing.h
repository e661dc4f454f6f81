// Test hooks of the console layer: an in-process console over scripted keys, and direct views of
// its screen model and of the dumps it would have written.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace con {

// Starts an in-process console for unit tests: `keys` are the bytes ReadKeyCode() and the line
// editor will read, decoded exactly as the headless backend decodes standard input (CR, LF and CR
// LF are Enter, 0x7F is Backspace, 0x03 a break, 0x00 + byte an extended key, UTF-8 a character of
// the page). When the keys are used up a read is a keyboard break. `args` are the command-line
// arguments (without the program name). Replaces any console started before.
void StartInProcess(CodePage page, std::string_view keys, std::vector<std::string> args = {});

// The in-process terminal's size from now on (80x25 at the start): the screen takes it when the
// program starts following the terminal's size, or at its next key wait when it already follows
// it (FollowTerminalSize). The headless backend's terminal is 80x25 always.
void SetInProcessTerminalSize(int columns, int rows);

// The screen model's cells (the layout of ScreenMemory, ScreenColumns() cells to a row).
std::span<const std::uint8_t> Cells();
// Convenience for tests: the character bytes of one row (1-based), ScreenColumns() of them.
std::string RowText(int row);
// The dumps the headless backend has written so far (in-process: what it would have written).
const std::string& DumpLog();
// How often the in-process console has rung the bell since it started.
int BellsRung();

}  // namespace con
