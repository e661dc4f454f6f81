// exprcalc's command line and its batch mode for scripts: an expression from the command line (or
// one per line of standard input) goes through the same scanner, checker, conversion, evaluation
// and tabulation as in the dialogue, and the value or the points go to standard output. The batch
// mode starts no screen: no console backend, no terminal, no dumps.
#pragma once

#include <optional>
#include <span>

#include "system/command_line.h"

namespace calc {

// exprcalc's options, for con::ScanCommandLine.
std::span<const con::OptionDefinition> CalculatorOptions();

// Runs what the scanned command line asks for: the batch mode when it has -e; a usage error when
// it has any other option or an operand without -e. Returns the exit code, or nothing when the
// command line is empty and the dialogue is to run.
[[nodiscard]] std::optional<int> RunCommandLine(const con::CommandLine& line);

}  // namespace calc
