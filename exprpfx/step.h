// exprpfx --step: the stage's conversion of lexKif.txt shown step by step by the console's
// stepper, from the steps the trace's watch records; nothing is evaluated and pfKif.txt is not
// written.
#pragma once

#include <optional>

#include "console/stepper.h"
#include "exprpfx/trace.h"
#include "system/command_line.h"

namespace exprpfx {

// The steps of the stage's trace: one per token read and the end, each with its rule in one
// sentence; the line is the tokens' texts one after the other.
con::Stepping StepsOfStageTrace(const StageTrace& trace, con::Language language);

// Runs the stepper when the command line has --step: reads lexKif.txt (one line on standard
// error and exit status 1 when it cannot be read), then steps until Esc. Returns the exit code,
// or nothing when the command line has no --step.
[[nodiscard]] std::optional<int> RunStepCommandLine(const con::CommandLine& line);

}  // namespace exprpfx
