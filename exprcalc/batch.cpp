// The batch mode: the command line's expression, parameter values and bounds take the place of the
// dialogue's typed lines; the scanner, the checker, the conversion, the evaluation and the
// tabulations are the dialogue's own. Standard output gets only values and points; every fault is
// one UTF-8 line on standard error and an exit code of its own.
#include "exprcalc/batch.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/codepage.h"
#include "console/console.h"
#include "exprcalc/convert.h"
#include "exprcalc/evaluate.h"
#include "exprcalc/listing.h"
#include "exprcalc/names.h"
#include "exprcalc/pass.h"
#include "exprcalc/random.h"
#include "exprcalc/scanner.h"
#include "exprcalc/tabulate.h"
#include "exprcalc/trace.h"
#include "exprcalc/typed_input.h"
#include "exprcalc/usage.h"
#include "real6/real6.h"
#include "system/safe_write.h"
#include "workfile/writer.h"

namespace calc {
namespace {

constexpr std::string_view kExpressionOption = "--expression";
constexpr std::string_view kPolishOption = "--polish";
constexpr std::string_view kIntervalOption = "--interval";
constexpr std::string_view kGridOption = "--grid";
constexpr std::string_view kNoWorkFileOption = "--no-workfile";
constexpr std::string_view kOutputOption = "--output";
constexpr std::string_view kTraceOption = "--trace";
constexpr std::string_view kJsonOption = "--json";

constexpr con::OptionDefinition kOptions[] = {
    {kExpressionOption, "-e", 1, "EXPR"},
    {kPolishOption, "-p", 0, ""},
    {kIntervalOption, "", 3, "START END POINTS"},
    {kGridOption, "", 6, "XSTART XEND XPOINTS YSTART YEND YPOINTS"},
    {kNoWorkFileOption, "", 0, ""},
    {kOutputOption, "", 1, "FILE"},
    {kTraceOption, "", 0, ""},
    {kJsonOption, "", 0, ""},
};

// The expression argument that reads the expressions from standard input.
constexpr std::string_view kReadStandardInput = "-";
constexpr int kValueWidth = r6::kScientificWidth;

// What went wrong with one expression: the exit code and the line for standard error (UTF-8,
// without the program's name); no line when a trace on standard output tells it.
struct Failure {
  int code = 0;
  std::string message;
};

Failure UsageFailure(std::string message) {
  return {con::kUsageExitCode, std::move(message)};
}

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
  int axisCount = 0;  // 0: a value; 1: an interval (xAxis); 2: a grid (xAxis, yAxis)
  Axis xAxis;
  Axis yAxis;
  bool writeWorkFile = true;
  std::string outputPath;  // empty: the work file's own name
  std::vector<Assignment> assignments;
};

std::string Quoted(std::string_view word) {
  return "'" + std::string(word) + "'";
}

// ---- Reading the command line ----------------------------------------------------------------

// One bound of a range, as the dialogue takes a typed word; a word with a blank or a control
// character in it is no word the dialogue could take whole, so it is refused too.
bool ParseBoundWord(std::string_view word, r6::Real6& value) {
  for (const char c : word) {
    if (static_cast<unsigned char>(c) <= ' ') return false;
  }
  return ParseTypedWord(word, value);
}

// Reads START END POINTS from `words` into `axis`: the checks of the dialogue's range and count.
std::optional<Failure> ParseAxis(std::string_view option, std::span<const std::string> words,
                                 std::string_view prefix, std::uint16_t maxCount, Axis& axis) {
  const std::string where = std::string(option) + ": " + std::string(prefix);
  r6::Real6 start, end, width;
  if (!ParseBoundWord(words[0], start))
    return UsageFailure(where + "START " + Quoted(words[0]) + " is not a number");
  if (!ParseBoundWord(words[1], end))
    return UsageFailure(where + "END " + Quoted(words[1]) + " is not a number");
  if (!AcceptRange(start, end, width)) {
    return UsageFailure(where + "START must be below " + std::string(prefix) +
                        "END, and their difference within the largest number");
  }
  std::uint16_t count = 0;
  const bool blankFree = words[2].find_first_of(" \t\r\n") == std::string::npos;
  if (!blankFree || !ParseTypedCountWord(words[2], count) || !AcceptCount(count, maxCount)) {
    return UsageFailure(where + "POINTS " + Quoted(words[2]) +
                        " must be a whole number from 2 to " + std::to_string(maxCount));
  }
  axis = MakeAxis(start, width, count);
  return std::nullopt;
}

// NAME=VALUE: NAME letters only (any case), VALUE in the form the parameter dialogue takes.
std::optional<Failure> ParseAssignment(std::string_view word, Assignment& assignment) {
  const std::size_t equals = word.find('=');
  const std::string_view name = word.substr(0, equals);
  bool letters = !name.empty();
  std::string upper;
  for (const char c : name) {
    letters = letters && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  if (equals == std::string_view::npos || !letters) {
    return UsageFailure("unexpected argument " + Quoted(word) +
                        " (parameter values are NAME=VALUE, NAME in letters)");
  }
  const std::string_view value = word.substr(equals + 1);
  assignment.name = TokenText::From(upper);
  if (!ParseBoundWord(value, assignment.value))
    return UsageFailure("the value of " + std::string(name) + ", " + Quoted(value) +
                        ", is not a number");
  return std::nullopt;
}

// Options that only make sense with others.
std::optional<Failure> CheckOptionCombination(const con::CommandLine& line) {
  if (!line.Has(kExpressionOption)) {
    for (const con::GivenOption& option : line.options)
      return UsageFailure("option " + Quoted(option.name) + " needs -e EXPR");
    if (!line.operands.empty())
      return UsageFailure("argument " + Quoted(line.operands.front()) + " needs -e EXPR");
  }
  if (line.Has(kIntervalOption) && line.Has(kGridOption))
    return UsageFailure("--interval and --grid exclude each other");
  const bool tabulates = line.Has(kIntervalOption) || line.Has(kGridOption);
  for (std::string_view option : {kNoWorkFileOption, kOutputOption}) {
    if (line.Has(option) && !tabulates)
      return UsageFailure("option " + Quoted(option) + " needs --interval or --grid");
  }
  if (line.Has(kNoWorkFileOption) && line.Has(kOutputOption))
    return UsageFailure("--no-workfile and --output exclude each other");
  if (line.Has(kJsonOption) && !line.Has(kTraceOption))
    return UsageFailure("option '--json' needs --trace");
  if (line.Has(kTraceOption)) {
    for (std::string_view option : {kPolishOption, kIntervalOption, kGridOption}) {
      if (line.Has(option))
        return UsageFailure("--trace and " + std::string(option) + " exclude each other");
    }
  }
  return std::nullopt;
}

std::optional<Failure> ReadRequest(const con::CommandLine& line, BatchRequest& request) {
  if (auto failure = CheckOptionCombination(line)) return failure;
  request.expression = line.Find(kExpressionOption)->arguments.front();
  request.polish = line.Has(kPolishOption);
  request.trace = line.Has(kTraceOption);
  request.json = line.Has(kJsonOption);
  if (const con::GivenOption* interval = line.Find(kIntervalOption)) {
    request.axisCount = 1;
    if (auto failure =
            ParseAxis(kIntervalOption, interval->arguments, "", kMaxIntervalPoints, request.xAxis))
      return failure;
  }
  if (const con::GivenOption* grid = line.Find(kGridOption)) {
    request.axisCount = 2;
    const std::span<const std::string> words = grid->arguments;
    if (auto failure =
            ParseAxis(kGridOption, words.subspan(0, 3), "X", kMaxGridPoints, request.xAxis))
      return failure;
    if (auto failure =
            ParseAxis(kGridOption, words.subspan(3, 3), "Y", kMaxGridPoints, request.yAxis))
      return failure;
  }
  request.writeWorkFile = !line.Has(kNoWorkFileOption);
  if (const con::GivenOption* output = line.Find(kOutputOption)) {
    request.outputPath = output->arguments.front();
    if (request.outputPath.empty()) return UsageFailure("--output needs a file name");
  }
  for (const std::string& word : line.operands) {
    Assignment assignment;
    if (auto failure = ParseAssignment(word, assignment)) return failure;
    for (const Assignment& earlier : request.assignments) {
      if (earlier.name == assignment.name)
        return UsageFailure(std::string(assignment.name.view()) + " is given twice");
    }
    request.assignments.push_back(assignment);
  }
  return std::nullopt;
}

// ---- One expression --------------------------------------------------------------------------

// The text as the line editor would have taken it, in code page 437 with every blank removed: no
// more than con::kLineEditorMax characters, no control character, and only characters the
// calculator's code page has.
std::optional<Failure> TakeExpressionText(std::string_view utf8, std::string& text) {
  std::string bytes;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    char32_t character = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      character = (character << 6) | (next & 0x3F);
    }
    valid = valid && !(length == 3 && character < 0x800) &&
            !(length == 4 && (character < 0x10000 || character > 0x10FFFF));
    if (!valid) return UsageFailure("the expression is not valid UTF-8");
    if (character < 0x20 || character == 0x7F)
      return UsageFailure("the expression has a control character");
    const int byte = con::FromUnicode(con::CodePage::cp437, character);
    if (byte < 0) return UsageFailure("the expression has a character the calculator cannot take");
    bytes.push_back(static_cast<char>(byte));
    ++characters;
    i += static_cast<std::size_t>(length);
  }
  if (characters > con::kLineEditorMax) {
    return UsageFailure("the expression has " + std::to_string(characters) +
                        " characters; the calculator takes at most " +
                        std::to_string(con::kLineEditorMax));
  }
  text.clear();
  for (const char c : bytes) {
    if (c != ' ') text.push_back(c);
  }
  return std::nullopt;
}

std::string Utf8(std::string_view bytes) {
  return con::BytesToUtf8(con::CodePage::cp437, bytes);
}

// The values of the names: the parameters' from the assignments, X's and Y's when given. With
// `strict`, an assignment whose name is not in the expression is an error.
std::optional<Failure> AssignNames(const BatchRequest& request, bool strict, Formula& formula,
                                   std::optional<r6::Real6>& x, std::optional<r6::Real6>& y) {
  VariableTable& vars = formula.vars;
  for (const Assignment& assignment : request.assignments) {
    bool found = false;
    for (std::size_t i = 0; i < vars.nameCount; ++i) {
      NameEntry& entry = vars.entries[i];
      if (entry.name != assignment.name) continue;
      found = true;
      entry.value = assignment.value;
      if (entry.name.view() == "X") x = assignment.value;
      if (entry.name.view() == "Y") y = assignment.value;
    }
    if (!found && strict)
      return UsageFailure(std::string(assignment.name.view()) + " is not a name in the expression");
  }
  for (std::size_t i = 0; i < vars.nameCount; ++i) {
    const std::string_view name = vars.entries[i].name.view();
    if (name == "X" || name == "Y") continue;
    bool given = false;
    for (const Assignment& assignment : request.assignments)
      given = given || assignment.name == vars.entries[i].name;
    if (!given)
      return UsageFailure("the parameter " + std::string(name) + " needs a value (" +
                          std::string(name) + "=VALUE)");
  }
  return std::nullopt;
}

// Whether the independent variables and the tabulation asked for fit together.
std::optional<Failure> CheckIndependents(const BatchRequest& request, const Formula& formula,
                                         const std::optional<r6::Real6>& x,
                                         const std::optional<r6::Real6>& y) {
  const int independents = formula.vars.independentCount;
  if (request.axisCount > 0 && (x || y)) {
    return UsageFailure(std::string(x ? "X" : "Y") + "=VALUE and " +
                        (request.axisCount == 1 ? "--interval" : "--grid") + " exclude each other");
  }
  if (request.axisCount == 1 && independents != 1) {
    return UsageFailure(independents == 0
                            ? "--interval needs X or Y in the expression"
                            : "the expression has X and Y: use --grid, or give X=VALUE Y=VALUE");
  }
  if (request.axisCount == 2 && independents != 2) {
    return UsageFailure(independents == 0
                            ? "--grid needs X and Y in the expression"
                            : "the expression has only one of X and Y: use --interval");
  }
  if (request.axisCount > 0) return std::nullopt;
  bool hasX = false, hasY = false;
  for (std::size_t i = 0; i < formula.vars.nameCount; ++i) {
    hasX = hasX || formula.vars.entries[i].name.view() == "X";
    hasY = hasY || formula.vars.entries[i].name.view() == "Y";
  }
  if ((hasX && !x) || (hasY && !y)) {
    const std::string name = hasX && !x ? "X" : "Y";
    return UsageFailure(name + " needs a value (" + name + "=VALUE), or " +
                        (independents == 2 ? "--grid" : "--interval") + " for a tabulation");
  }
  return std::nullopt;
}

// A coordinate for a message: its 17-character form without the leading blanks.
std::string CoordinateText(const Coordinate& coordinate) {
  if (!coordinate.valid) return "beyond the largest number";
  std::string text;
  r6::AppendScientific(text, coordinate.digits, kValueWidth);
  return text.substr(text.find_first_not_of(' '));
}

// The batch mode's lines of the points, "x<TAB>f(x)" or "x<TAB>y<TAB>z", each number exactly as
// the work file holds it; and the first faulted point, which the run reports instead.
class PointLines final : public PointSink {
 public:
  PointLines(bool grid, bool alongY) : grid_(grid), alongY_(alongY) {}

  void Take(const TabulatedPoint& point) override {
    if (firstFault) return;
    if (point.fault != EvalFault::efNone) {
      firstFault = point;
      return;
    }
    if (grid_) {
      r6::AppendScientific(text, point.x.digits, kValueWidth);
      text += '\t';
      r6::AppendScientific(text, point.y.digits, kValueWidth);
    } else {
      r6::AppendScientific(text, Abscissa(point, alongY_).digits, kValueWidth);
    }
    text += '\t';
    point.AppendValue(text);
    text += '\n';
  }

  std::string text;
  std::optional<TabulatedPoint> firstFault;

 private:
  bool grid_;
  bool alongY_;
};

// Tabulates as the dialogue does, writes the work file, and appends the points to `out`.
std::optional<Failure> Tabulate(const BatchRequest& request, const Formula& formula,
                                const std::string& shownText, std::string& out) {
  const bool grid = request.axisCount == 2;
  const bool alongY = !grid && RunsAlongY(formula);
  PointLines lines(grid, alongY);
  const Tabulation tabulation = grid ? ComputeGrid(formula, request.xAxis, request.yAxis, lines)
                                     : ComputeInterval(formula, request.xAxis, lines);
  if (lines.firstFault) {
    const TabulatedPoint& point = *lines.firstFault;
    std::string where =
        alongY ? "y = " + CoordinateText(point.y) : "x = " + CoordinateText(point.x);
    if (grid) where += ", y = " + CoordinateText(point.y);
    return Failure{con::kFaultExitCode,
                   shownText + ": at " + where + ": " + Utf8(FaultText(point.fault))};
  }
  if (request.writeWorkFile) {
    const std::string path = !request.outputPath.empty() ? request.outputPath
                             : grid                      ? kGridFileName
                                                         : kIntervalFileName;
    std::string reason;
    if (!WriteWorkFile(path, tabulation.workFile, &reason))
      return Failure{con::kFileExitCode, "cannot write " + path + ": " + reason};
  }
  out += lines.text;
  return std::nullopt;
}

// Runs one expression text (UTF-8, as given) through the pass; on success its output lines are
// appended to `out`. With `strict`, a NAME=VALUE whose name it lacks is an error.
// The trace of one expression text (UTF-8, as given), appended to `out` as text or JSON: X and Y
// are 0 where not given. A refused text or a fault is told by the trace itself; the Failure
// then has no message.
std::optional<Failure> TraceExpression(const BatchRequest& request, std::string_view given,
                                       bool strict, std::string& out) {
  ExpressionTrace trace;
  if (auto failure = TakeExpressionText(given, trace.text)) return failure;
  const auto print = [&] { out += request.json ? FormatTraceJson(trace) : FormatTraceText(trace); };
  ErrorCode errorCode{};
  if (!ScanExpression(trace.text, trace.tokens, errorCode, trace.stopPosition)) {
    trace.error = errorCode;
    print();
    return Failure{con::kCheckerExitCode, ""};
  }
  Formula formula;
  ConversionRecorder conversion(trace.tokens, trace.conversion);
  formula.polish = BuildPolishForm(trace.tokens, conversion);
  trace.converted = formula.polish;
  CollectNames(formula);
  std::optional<r6::Real6> x, y;
  if (auto failure = AssignNames(request, strict, formula, x, y)) return failure;
  SubstituteParameters(formula);
  trace.polish = formula.polish;
  trace.x = x.value_or(r6::Real6{});
  trace.y = y.value_or(r6::Real6{});
  EvaluationRecorder evaluation(trace.polish, trace.evaluation);
  trace.result = Evaluate(formula, trace.x, trace.y, evaluation);
  print();
  if (trace.result.fault != EvalFault::efNone) return Failure{con::kFaultExitCode, ""};
  return std::nullopt;
}

std::optional<Failure> RunExpression(const BatchRequest& request, std::string_view given,
                                     bool strict, std::string& out) {
  if (request.trace) return TraceExpression(request, given, strict, out);
  std::string text;
  if (auto failure = TakeExpressionText(given, text)) return failure;
  const std::string shownText = Utf8(text);

  TokenList tokens;
  ErrorCode errorCode{};
  if (!ScanExpression(text, tokens, errorCode)) {
    return Failure{con::kCheckerExitCode, shownText + ": " + Utf8(ErrorMessage(errorCode)) + " (" +
                                              std::to_string(static_cast<int>(errorCode)) + ")"};
  }
  Formula formula;
  formula.polish = BuildPolishForm(tokens);
  CollectNames(formula);
  std::optional<r6::Real6> x, y;
  if (auto failure = AssignNames(request, strict, formula, x, y)) return failure;
  if (auto failure = CheckIndependents(request, formula, x, y)) return failure;
  SubstituteParameters(formula);

  std::string lines;
  if (request.polish) {
    for (std::string line : {TokenLine(tokens), PolishLine(formula.polish)}) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines += Utf8(line) + '\n';
    }
  }
  if (request.axisCount > 0) {
    if (auto failure = Tabulate(request, formula, shownText, lines)) return failure;
  } else {
    const EvalResult result = Evaluate(formula, x.value_or(r6::Real6{}), y.value_or(r6::Real6{}));
    if (result.fault != EvalFault::efNone)
      return Failure{con::kFaultExitCode, shownText + ": " + Utf8(FaultText(result.fault))};
    lines += r6::FormatScientific(result.value, kValueWidth) + '\n';
  }
  out += lines;
  return std::nullopt;
}

// ---- Standard channels -----------------------------------------------------------------------

// Writes `bytes` to standard output; a failure is the run-time error and ends the run (a closed
// pipe has already ended it by SIGPIPE).
[[nodiscard]] bool WriteOutput(std::string_view bytes) {
  return con::WriteStandardOutput(kCalculatorProgramText.name, bytes) == 0;
}

// One line of standard input without its line end (LF or CR LF); false at the end of the input.
// A read error is reported and ends the input like its end, with `failed` set.
bool ReadInputLine(std::string& line, bool& failed) {
  line.clear();
  for (int c; (c = std::getchar()) != EOF;) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line.push_back(static_cast<char>(c));
  }
  if (std::ferror(stdin)) {
    con::WriteErrorLine(kCalculatorProgramText.name,
                        std::string("reading standard input: ") + std::strerror(errno));
    failed = true;
    return false;
  }
  return !line.empty();
}

// `-e -`: every line an expression, until the end of the input or the end word; each failure is
// reported and the run goes on. The exit code is the first failure's.
int RunExpressionLines(const BatchRequest& request) {
  int exitCode = 0;
  std::string line;
  bool readFailed = false;
  bool traced = false;
  while (ReadInputLine(line, readFailed)) {
    std::string blankFree = line;
    std::erase(blankFree, ' ');
    if (blankFree == kEndWord) break;
    // Text traces stand apart by an empty line; JSON traces are one line each.
    std::string out = request.trace && !request.json && traced ? "\n" : "";
    const std::optional<Failure> failure = RunExpression(request, line, false, out);
    if (out == "\n") out.clear();
    traced = traced || !out.empty();
    if (!WriteOutput(out)) return con::kRunTimeErrorExitCode;
    if (failure) {
      if (!failure->message.empty())
        con::WriteErrorLine(kCalculatorProgramText.name, failure->message);
      if (exitCode == 0) exitCode = failure->code;
    }
  }
  if (readFailed && exitCode == 0) exitCode = con::kRunTimeErrorExitCode;
  return exitCode;
}

int RunBatch(const BatchRequest& request) {
  // A closed pipe ends the run by SIGPIPE, as a pipeline expects, even when it was ignored.
  std::signal(SIGPIPE, SIG_DFL);
  SeedRandomFromClock(con::ReadClock());
  if (request.expression == kReadStandardInput) return RunExpressionLines(request);

  std::string out;
  if (auto failure = RunExpression(request, request.expression, true, out)) {
    if (failure->code == con::kUsageExitCode)
      return con::ReportUsageError(kCalculatorProgramText, failure->message);
    if (!failure->message.empty()) {
      con::WriteErrorLine(kCalculatorProgramText.name, failure->message);
    } else if (!WriteOutput(out)) {
      return con::kRunTimeErrorExitCode;
    }
    return failure->code;
  }
  return WriteOutput(out) ? 0 : con::kRunTimeErrorExitCode;
}

}  // namespace

std::span<const con::OptionDefinition> CalculatorOptions() {
  return kOptions;
}

std::optional<int> RunCommandLine(const con::CommandLine& line) {
  if (line.options.empty() && line.operands.empty()) return std::nullopt;
  BatchRequest request;
  if (auto failure = ReadRequest(line, request))
    return con::ReportUsageError(kCalculatorProgramText, failure->message);
  return RunBatch(request);
}

}  // namespace calc
