// exprpfx's trace for the command line: the tokens of lexKif.txt and every step of the stage's
// own conversion with its stack of waiting symbols and the output, as aligned text, as one JSON
// object or as an HTML page over that object on standard output. No screen and no dialogue:
// pfKif.txt is replaced through the safe writing (or left as it is), and a token file that cannot
// be read is one line on standard error.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exprlex/stage_shared.h"
#include "exprpfx/convert.h"
#include "exprpfx/symbol_stack.h"
#include "system/command_line.h"

namespace exprpfx {

// One step of the conversion: the token read (none: the end of the input), the rule it followed,
// its moves ("output", "push", "drop: stack full", "pop X" for each symbol released, "discard ( )"
// for a ")" and its "(", "discard )" for a ")" without one), and the waiting symbols (bottom to
// top) and the texts written after it.
struct StageStep {
  std::optional<exprlex::LexToken> token;
  std::size_t column = 0;  // the token's (see StageTrace::columns); 0 for the end
  StageRule rule = StageRule::srOutput;
  std::vector<std::string> moves;
  std::vector<std::string> stack;
  std::vector<std::string> output;
};

struct StageTrace {
  std::vector<exprlex::LexToken> tokens;  // as read, in order
  // Of each token, 1-based in the expression the file spells: the token file carries no column,
  // so a token's is 1 plus the lengths of the texts before it, which is its column in the
  // normalised expression exprlex cut the file from.
  std::vector<std::size_t> columns;
  std::vector<StageStep> steps;
  std::vector<exprlex::LexToken> polish;  // as written to the Polish-form file
};

// The conversion of the token file `bytes`, recorded step by step; `fileBytes` receives the
// Polish-form file's bytes (each token's line and CR LF).
StageTrace TraceTokenFile(std::string_view bytes, std::string& fileBytes);

// The name of a rule in both trace forms, e.g. "popped-by-priority".
std::string_view StageRuleName(StageRule rule);

// The trace as aligned text with English headings, and as one line of JSON (code page 852 bytes as
// UTF-8); `written` tells whether pfKif.txt was replaced.
std::string FormatStageTraceText(const StageTrace& trace, bool written);
std::string FormatStageTraceJson(const StageTrace& trace, bool written);

// The whole file `name`, opened without waiting (a FIFO without a writer reads as empty). False,
// with errno set, when it cannot be opened or read.
bool ReadWholeFile(const char* name, std::string& bytes);

// Whether the command line asks for the stepper (exprpfx/step.h).
bool StepAsked(const con::CommandLine& line);

// exprpfx's options, for con::ScanCommandLine.
std::span<const con::OptionDefinition> PolishOptions();

// Runs the trace when the command line has --trace; refuses a --step with other options or file
// names: reads lexKif.txt, replaces pfKif.txt (not
// with --no-output) and prints the trace. Returns the exit code, or nothing when the dialogue is
// to run (no --trace, and none of --json, --html and --no-output, which need it).
[[nodiscard]] std::optional<int> RunCommandLine(const con::CommandLine& line);

}  // namespace exprpfx
