// exprcalc's command line as a request of the batch mode: the option table, and the options,
// the expression and the NAME=VALUE arguments read and checked into a BatchRequest.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// Reads the scanned command line (not empty) into `request`; a usage failure when an option, a
// combination of them or an argument is not one the batch mode takes.
std::optional<Failure> ReadRequest(const con::CommandLine& line, BatchRequest& request);

}  // namespace calc
