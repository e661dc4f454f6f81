// The exit codes every program shares.
#pragma once

namespace con {

// A keyboard break (Ctrl-C, or the end of standard input when headless).
constexpr int kBreakExitCode = 255;
// A run-time error: a file or channel operation failed where the program has no path of its own
// (see RunTimeError), or the help or version text could not be written.
constexpr int kRunTimeErrorExitCode = 2;
// A file that cannot be written or read in a batch or export mode; Esc out of a file dialogue.
constexpr int kFileExitCode = 1;
// Batch mode: an expression the checker refuses, and an evaluation fault.
constexpr int kCheckerExitCode = 3;
constexpr int kFaultExitCode = 4;
// The terminal cannot show the screen (TERM unset, unknown, or without cursor addressing).
constexpr int kUnsuitableTerminalExitCode = 1;
// A usage error: an unknown option, a missing or bad option value.
constexpr int kUsageExitCode = 64;

}  // namespace con
