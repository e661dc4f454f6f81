// exprcalc's command line as a request of the batch mode: the option table, and the options,
// the expression and the NAME=VALUE arguments read and checked into a BatchRequest.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exprcalc/error_code.h"
#include "exprcalc/tabulate.h"
#include "exprcalc/token.h"
#include "real6/real6.h"
#include "system/command_line.h"

namespace calc {

// The expression argument that reads the expressions from standard input.
inline constexpr std::string_view kReadStandardInput = "-";

// What went wrong with one expression: the exit code and the line for standard error (UTF-8,
// without the program's name); no line when a trace on standard output tells it.
struct Failure {
  int code = 0;
  std::string message;
};

// A usage error: exit code 64.
Failure UsageFailure(std::string message);

// A NAME=VALUE argument: the name as the calculator keeps it (upper case, its first letters).
struct Assignment {
  TokenText name;
  r6::Real6 value;
};

// What the command line asks of the batch mode.
struct BatchRequest {
  std::string expression;  // kReadStandardInput: one expression per line of standard input
  bool polish = false;
  bool trace = false;
  bool json = false;  // the trace as JSON
  bool html = false;  // the trace as an HTML page
  int axisCount = 0;  // 0: a value; 1: an interval (xAxis); 2: a grid (xAxis, yAxis)
  Axis xAxis;
  Axis yAxis;
  bool writeWorkFile = true;
  std::string outputPath;  // empty: the work file's own name
  std::vector<Assignment> assignments;
};

// What `exprcalc --step` asks for: the expression to step through first (code page 437, blank
// free; none: it is asked for), and the values of names given as NAME=VALUE.
struct StepRequest {
  std::optional<std::string> expression;
  std::vector<Assignment> assignments;
};

// Whether the command line asks for the stepper.
bool StepAsked(const con::CommandLine& line);

// Reads the command line of the stepper: at most one operand without "=" (the expression), the
// others NAME=VALUE; a usage failure for any other option, a second expression, an expression
// the line editor could not have taken, or a bad assignment.
std::optional<Failure> ReadStepRequest(const con::CommandLine& line, StepRequest& request);

// The text as the line editor would have taken it, in code page 437 with every blank removed:
// no more than con::kLineEditorMax characters, no control character, and only characters the
// calculator's code page has, taken as typed characters are (con::TypedByte: ő is ô); a usage
// failure otherwise.
std::optional<Failure> TakeExpressionText(std::string_view utf8, std::string& text);

// exprcalc's options, for con::ScanCommandLine.
std::span<const con::OptionDefinition> CalculatorOptions();

// The line for standard error of a text the checker refuses: "TEXT: MESSAGE (CODE)", UTF-8.
std::string RefusalMessage(const std::string& shownText, ErrorCode code);

// A number on the command line that the typed-number conversion refused, taken as a constant
// expression: compiled by the calculator's pipeline and evaluated by its evaluator. It may name
// no X, no Y, no parameter and no RANDOM (whose value would differ from run to run). False, with
// `refusal` set to what follows the quoted word in a message ("is empty", "is not constant: it
// names X", ...); `value` is then unchanged.
[[nodiscard]] bool ParseConstantExpression(std::string_view word, r6::Real6& value,
                                           std::string& refusal);

// One bound or parameter value of the command line: a word with no blank or control character
// that the typed-number conversion takes (ParseTypedWord) is that number; any other text a
// constant expression (ParseConstantExpression).
[[nodiscard]] bool ParseCommandLineValue(std::string_view word, r6::Real6& value,
                                         std::string& refusal);

// Reads START END POINTS from `words` into `axis` with the dialogue's checks of a range and of a
// count of 2..`maxCount`; `option` and `prefix` ("X", "Y" or "") name them in the messages.
std::optional<Failure> ParseAxis(std::string_view option, std::span<const std::string> words,
                                 std::string_view prefix, std::uint32_t maxCount, Axis& axis);

// Reads the NAME=VALUE words into `assignments`: NAME letters only (any case), each name once.
std::optional<Failure> ParseAssignments(std::span<const std::string> words,
                                        std::vector<Assignment>& assignments);

// Reads the scanned command line (not empty) into `request`; a usage failure when an option, a
// combination of them or an argument is not one the batch mode takes.
std::optional<Failure> ReadRequest(const con::CommandLine& line, BatchRequest& request);

}  // namespace calc
