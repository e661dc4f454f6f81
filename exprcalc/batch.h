// exprcalc's command line and its batch mode for scripts: an expression from the command line (or
// one per line of standard input) goes through the same scanner, checker, conversion, evaluation
// and tabulation as in the dialogue, and the value or the points go to standard output. The batch
// mode starts no screen: no console backend, no terminal, no dumps.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "exprcalc/batch_request.h"
#include "exprcalc/formula.h"
#include "exprcalc/tabulate.h"
#include "system/command_line.h"

namespace calc {

// exprcalc's options, for con::ScanCommandLine.
std::span<const con::OptionDefinition> CalculatorOptions();

// One expression of the command line made ready for a tabulation of `request`.
struct PreparedExpression {
  std::string shownText;  // blank-free, UTF-8, as the messages show it
  Formula formula;        // with the parameters' values substituted
  bool alongY = false;    // an interval that runs along Y
};

// Takes the UTF-8 `given` as the batch mode takes its expression: the text's checks, the
// compile, the parameters' values from request.assignments (an assignment whose name the
// expression lacks is no error here) and the independent variables against the tabulation the
// request asks for. A refused text is kCheckerExitCode with the batch mode's message; every other
// failure is a usage failure.
std::optional<Failure> PrepareExpression(const BatchRequest& request, std::string_view given,
                                         PreparedExpression& prepared);

// The batch mode's output line of a point: "x<TAB>f(x)" (the abscissa Y when `alongY`) or, for a
// grid, "x<TAB>y<TAB>z", each number in the work file's form, ended by LF.
void AppendPointLine(std::string& text, const TabulatedPoint& point, bool grid, bool alongY);

// The batch mode's line for standard error of a point whose evaluation faulted:
// "TEXT: at x = X: FAULT" (grid: "at x = X, y = Y"), UTF-8.
std::string PointFaultMessage(const std::string& shownText, const TabulatedPoint& point, bool grid,
                              bool alongY);

// Runs what the scanned command line asks for: the batch mode when it has -e; a usage error when
// it has any other option or an operand without -e. Returns the exit code, or nothing when the
// command line is empty and the dialogue is to run.
[[nodiscard]] std::optional<int> RunCommandLine(const con::CommandLine& line);

}  // namespace calc
