// The batch mode: the command line's expression, parameter values and bounds take the place of the
// dialogue's typed lines; the compile, the evaluation and the tabulations are the dialogue's own.
// Standard output gets only values and points; every fault is one UTF-8 line on standard error
// and an exit code of its own. The trace is the same run with the trace's watches attached: it
// follows the same rules and prints the trace in place of the value or the points.
#include "exprcalc/batch.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/codepage.h"
#include "console/console.h"
#include "exprcalc/batch_request.h"
#include "exprcalc/evaluate.h"
#include "exprcalc/evaluate_walk.h"
#include "exprcalc/hints.h"
#include "exprcalc/listing.h"
#include "exprcalc/names.h"
#include "exprcalc/pass.h"
#include "exprcalc/pipeline.h"
#include "exprcalc/random.h"
#include "exprcalc/tabulate.h"
#include "exprcalc/trace.h"
#include "exprcalc/usage.h"
#include "real6/real6.h"
#include "system/messages.h"
#include "system/safe_write.h"
#include "workfile/writer.h"

namespace calc {
namespace {

constexpr int kValueWidth = r6::kScientificWidth;

// ---- One expression --------------------------------------------------------------------------

// A line of standard input longer than the line editor takes, whose first kLineEditorMax
// characters passed: the message TakeExpressionText gives a text of `characters` characters.
Failure TooLongFailure(std::size_t characters) {
  return UsageFailure(con::FillMessage(
      con::MessageText("the expression has {1} characters; the calculator takes at most {2}"),
      {std::to_string(characters), std::to_string(con::kLineEditorMax)}));
}

std::string Utf8(std::string_view bytes) {
  return con::BytesToUtf8(con::CodePage::cp437, bytes);
}

// An evaluation fault's text as a message: the screen's text in the messages' language.
std::string FaultMessage(EvalFault fault) {
  return Utf8(FaultText(fault, con::MessageLanguage()));
}

// The refusal of the blank-free `text`: the checker's message and code, and on a line of its own
// the hint where there is one.
Failure CheckerFailure(std::string_view text, const std::string& shownText,
                       const CompiledExpression& compiled) {
  std::string message = RefusalMessage(shownText, *compiled.error);
  if (const std::optional<std::string> hint = RefusalHint(text, compiled))
    message += "\n" + std::string(kCalculatorProgramText.name) + ": " + *hint;
  return Failure{con::kCheckerExitCode, std::move(message)};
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
      return UsageFailure(con::FillMessage(con::MessageText("{1} is not a name in the expression"),
                                           {assignment.name.view()}));
  }
  for (std::size_t i = 0; i < vars.nameCount; ++i) {
    const std::string_view name = vars.entries[i].name.view();
    if (name == "X" || name == "Y") continue;
    bool given = false;
    for (const Assignment& assignment : request.assignments)
      given = given || assignment.name == vars.entries[i].name;
    if (!given)
      return UsageFailure(con::FillMessage(
          con::MessageText("the parameter {1} needs a value ({2}=VALUE)"), {name, name}));
  }
  return std::nullopt;
}

// Whether the independent variables and the tabulation asked for fit together.
std::optional<Failure> CheckIndependents(const BatchRequest& request, const Formula& formula,
                                         const std::optional<r6::Real6>& x,
                                         const std::optional<r6::Real6>& y) {
  const int independents = formula.vars.independentCount;
  if (request.axisCount > 0 && (x || y)) {
    return UsageFailure(
        con::FillMessage(con::MessageText("{1}=VALUE and {2} exclude each other"),
                         {x ? "X" : "Y", request.axisCount == 1 ? "--interval" : "--grid"}));
  }
  if (request.axisCount == 1 && independents != 1) {
    return UsageFailure(
        independents == 0
            ? con::MessageText("--interval needs X or Y in the expression")
            : con::MessageText("the expression has X and Y: use --grid, or give X=VALUE Y=VALUE"));
  }
  if (request.axisCount == 2 && independents != 2) {
    return UsageFailure(
        independents == 0
            ? con::MessageText("--grid needs X and Y in the expression")
            : con::MessageText("the expression has only one of X and Y: use --interval"));
  }
  if (request.axisCount > 0) return std::nullopt;
  bool hasX = false, hasY = false;
  for (std::size_t i = 0; i < formula.vars.nameCount; ++i) {
    hasX = hasX || formula.vars.entries[i].name.view() == "X";
    hasY = hasY || formula.vars.entries[i].name.view() == "Y";
  }
  if ((hasX && !x) || (hasY && !y)) {
    const std::string_view name = hasX && !x ? "X" : "Y";
    return UsageFailure(
        con::FillMessage(con::MessageText("{1} needs a value ({2}=VALUE), or {3} for a tabulation"),
                         {name, name, independents == 2 ? "--grid" : "--interval"}));
  }
  return std::nullopt;
}

// A coordinate for a message: its 17-character form without the leading blanks.
std::string CoordinateText(const Coordinate& coordinate) {
  if (!coordinate.valid) return con::MessageText("beyond the largest number");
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
    ++count;
    if (point.fault != EvalFault::efNone) {
      firstFault = point;
      return;
    }
    AppendPointLine(text, point, grid_, alongY_);
  }

  std::string text;
  std::size_t count = 0;
  std::optional<TabulatedPoint> firstFault;

 private:
  bool grid_;
  bool alongY_;
};

// The work file a tabulation of the request writes; empty: none.
std::string WorkFilePath(const BatchRequest& request) {
  if (!request.writeWorkFile) return {};
  if (!request.outputPath.empty()) return request.outputPath;
  return request.axisCount == 2 ? kGridFileName : kIntervalFileName;
}

// Tabulates as the dialogue does, writes the work file, and appends the points to `out`;
// `points` gets their number.
std::optional<Failure> Tabulate(const BatchRequest& request, const Formula& formula,
                                std::string_view text, std::string& out, std::size_t& points) {
  const bool grid = request.axisCount == 2;
  const bool alongY = !grid && RunsAlongY(formula);
  PointLines lines(grid, alongY);
  const Tabulation tabulation = grid ? ComputeGrid(formula, request.xAxis, request.yAxis, lines)
                                     : ComputeInterval(formula, request.xAxis, lines);
  if (lines.firstFault) {
    return Failure{con::kFaultExitCode,
                   PointFaultMessage(Utf8(text), *lines.firstFault, grid, alongY)};
  }
  if (const std::string path = WorkFilePath(request); !path.empty()) {
    std::string reason;
    if (!WriteWorkFile(path, tabulation.workFile, &reason))
      return Failure{con::kFileExitCode,
                     con::FillMessage(con::MessageText("cannot write {1}: {2}"), {path, reason})};
  }
  out += lines.text;
  points = lines.count;
  return std::nullopt;
}

// The compile into `compiled`, with the trace's watch when there is a trace (for the JSON form).
void Compile(const std::string& text, ExpressionTrace* trace, bool json,
             CompiledExpression& compiled) {
  if (trace == nullptr) return CompileExpression(text, compiled);
  TraceRecorder recorder(*trace, !json);  // the JSON form reads the outputs from the Polish form
  CompileExpression(text, recorder, compiled);
}

// The point a trace follows the evaluation of: the one given, or a tabulation's first (the other
// variable of an interval zero).
void TraceEvaluation(const BatchRequest& request, const Formula& formula,
                     const std::optional<r6::Real6>& x, const std::optional<r6::Real6>& y,
                     ExpressionTrace& trace) {
  trace.x = x.value_or(r6::Real6{});
  trace.y = y.value_or(r6::Real6{});
  if (request.axisCount == 2) {
    trace.x = request.xAxis.start;
    trace.y = request.yAxis.start;
  } else if (request.axisCount == 1) {
    (RunsAlongY(formula) ? trace.y : trace.x) = request.xAxis.start;
  }
  trace.polish = formula.polish;
  EvaluationRecorder recorder(trace);
  trace.result = Evaluate(formula, trace.x, trace.y, recorder);
}

// Runs the blank-free `text` (code page 437) through the compile, the names' values and the
// evaluation or tabulation; on success its output lines are appended to `out`. With `strict`, a
// NAME=VALUE whose name it lacks is an error. With `trace`, the steps are recorded there and
// the output lines are not made: a refused text or a fault the trace tells has no message.
// `compiled` is where the compile goes (kept by a caller that runs many texts).
std::optional<Failure> RunText(const BatchRequest& request, const std::string& text, bool strict,
                               ExpressionTrace* trace, CompiledExpression& compiled,
                               std::string& out) {
  Compile(text, trace, request.json, compiled);
  if (!compiled.Accepted()) {
    if (trace != nullptr) return Failure{con::kCheckerExitCode, ""};
    return CheckerFailure(text, Utf8(text), compiled);
  }
  Formula& formula = compiled.formula;
  std::optional<r6::Real6> x, y;
  if (auto failure = AssignNames(request, strict, formula, x, y)) return failure;
  if (auto failure = CheckIndependents(request, formula, x, y)) return failure;
  SubstituteParameters(formula);

  std::string lines;
  if (request.polish) {
    for (std::string line : {TokenLine(compiled.tokens, NumberShown::nsFullValue),
                             PolishLine(formula.polish, NumberShown::nsFullValue)}) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      (trace != nullptr ? trace->listing.emplace_back() : lines) +=
          Utf8(line) + (trace ? "" : "\n");
    }
  }
  if (trace != nullptr) TraceEvaluation(request, formula, x, y, *trace);
  if (request.axisCount > 0) {
    std::string points;
    std::size_t count = 0;
    std::optional<Failure> failure = Tabulate(request, formula, text, points, count);
    if (trace == nullptr) {
      if (failure) return failure;
      out += lines + points;
      return std::nullopt;
    }
    if (!failure) {
      trace->tabulation = TabulationSummary{count, WorkFilePath(request)};
    } else if (trace->result.fault != EvalFault::efNone) {
      failure->message.clear();  // the first point's fault, which the trace tells
    }
    return failure;
  }
  if (trace != nullptr) {
    if (trace->result.fault != EvalFault::efNone) return Failure{con::kFaultExitCode, ""};
    return std::nullopt;
  }
  const EvalResult result = Evaluate(formula, x.value_or(r6::Real6{}), y.value_or(r6::Real6{}));
  if (result.fault != EvalFault::efNone)
    return Failure{con::kFaultExitCode, Utf8(text) + ": " + FaultMessage(result.fault)};
  out += lines;
  r6::AppendScientific(out, r6::MakeDecimalDigits(result.value), kValueWidth);
  out += '\n';
  return std::nullopt;
}

// What a run of expressions keeps from one to the next, so that a line allocates nothing: the
// compile and the blank-free text.
struct ExpressionWork {
  CompiledExpression compiled;
  std::string text;
};

// Runs one expression as given (UTF-8): the whole text when `lineCharacters` is 0, otherwise the
// kept start of a longer line of that many characters. With a trace, the trace is appended to
// `out`. In the lines of standard input (not `strict`), a JSON trace tells every refusal too, so
// that each line gives one JSON object.
std::optional<Failure> RunExpression(const BatchRequest& request, std::string_view given,
                                     std::size_t lineCharacters, bool strict, ExpressionWork& work,
                                     std::string& out) {
  const bool jsonLines = request.trace && request.json && !strict;
  std::string& text = work.text;
  CompiledExpression& compiled = work.compiled;
  std::optional<Failure> failure = TakeExpressionText(given, text);
  if (!failure && lineCharacters > 0) failure = TooLongFailure(lineCharacters);
  if (failure) {
    if (jsonLines) {
      out += FormatRefusalJson(failure->message);
      failure->message.clear();
    }
    return failure;
  }
  if (!request.trace) return RunText(request, text, strict, nullptr, compiled, out);

  ExpressionTrace trace;
  trace.text = text;
  failure = RunText(request, text, strict, &trace, compiled, out);
  if (failure && failure->code == con::kUsageExitCode) {
    if (!jsonLines) return failure;  // a usage error, as without the trace
    trace.refusal = failure->message;
    failure->message.clear();
  }
  std::string formatted = request.html   ? FormatTraceHtml(trace)
                          : request.json ? FormatTraceJson(trace)
                                         : FormatTraceText(trace);
  if (out.empty()) {
    out = std::move(formatted);  // a long trace is not copied
  } else {
    out += formatted;
  }
  return failure;
}

// ---- Standard channels -----------------------------------------------------------------------

// Writes `bytes` to standard output; a failure is the run-time error and ends the run (a closed
// pipe has already ended it by SIGPIPE).
[[nodiscard]] bool WriteOutput(std::string_view bytes) {
  return con::WriteStandardOutput(kCalculatorProgramText.name, bytes) == 0;
}

// The output of `-e -`, gathered and written in blocks: when a block is full, before a read of
// standard input would wait (so that a program that writes a line and waits for its answer gets
// it at once), before a line goes to standard error (so that the two keep the input's order), and
// at the end.
class GatheredOutput {
 public:
  GatheredOutput() { pending_.reserve(kBlockBytes); }

  [[nodiscard]] bool Add(std::string_view bytes) {
    pending_ += bytes;
    return pending_.size() < kBlockBytes || Flush();
  }
  [[nodiscard]] bool Flush() {
    if (pending_.empty()) return true;
    const bool written = WriteOutput(pending_);
    pending_.clear();
    return written;
  }
  bool Empty() const { return pending_.empty(); }

 private:
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  std::string pending_;
};

// Standard input read in blocks; the gathered output is written first when a read would wait.
class InputBlocks {
 public:
  explicit InputBlocks(GatheredOutput& output) : output_(output) {}

  // The bytes read and not yet taken, a new block when none are left; empty at the end of the
  // input, after a read error (ReadError() is its errno) or when the gathered output could not be
  // written (WriteFailed()).
  std::string_view Unread() {
    if (next_ == end_ && !Fill()) return {};
    return {block_ + next_, end_ - next_};
  }
  void Take(std::size_t count) { next_ += count; }
  int ReadError() const { return readError_; }
  bool WriteFailed() const { return writeFailed_; }

 private:
  bool Fill() {
    if (ended_) return false;
    if (!output_.Empty() && !ReadableNow() && !output_.Flush()) {
      writeFailed_ = true;
      ended_ = true;
      return false;
    }
    ssize_t count = 0;
    do {
      count = read(STDIN_FILENO, block_, sizeof block_);
    } while (count < 0 && errno == EINTR);
    if (count <= 0) {
      if (count < 0) readError_ = errno;
      ended_ = true;
      return false;
    }
    next_ = 0;
    end_ = static_cast<std::size_t>(count);
    return true;
  }

  // Whether a read returns at once: data, the end of the input or a failure is there.
  static bool ReadableNow() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) > 0;
  }

  GatheredOutput& output_;
  char block_[64 * 1024];
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  bool writeFailed_ = false;
  int readError_ = 0;
};

// One line of standard input without its line end (LF or CR LF), kept as far as the check of an
// expression needs it: the bytes before its (kLineEditorMax + 1)th character, and no more than
// one byte past what that many characters can take (so that a longer run is seen as not UTF-8).
// The rest of a longer line is read and dropped, its characters (UTF-8 lead bytes) counted.
struct InputLine {
  std::string kept;
  bool cut = false;            // more followed the kept bytes
  std::size_t characters = 0;  // of the whole line, when cut
};

bool IsLeadByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The number of UTF-8 lead bytes (all but the continuation bytes 10xxxxxx) in `bytes`, eight
// bytes at a time.
std::size_t CountLeadBytes(std::string_view bytes) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  constexpr std::uint64_t kLowBits = 0x0101010101010101;
  std::size_t continuations = 0;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, 8);
    // Bit 7 of each byte: set and bit 6 clear; then the eight flags summed in the top byte.
    const std::uint64_t flags = (word & ~(word << 1) & kHighBits) >> 7;
    continuations += static_cast<std::size_t>((flags * kLowBits) >> 56);
  }
  for (; i < bytes.size(); ++i) continuations += IsLeadByte(bytes[i]) ? 0 : 1;
  return bytes.size() - continuations;
}

// Adds `part` of a line to `line`. A part that the kept bytes take whole is added at once.
void TakeLinePart(InputLine& line, std::string_view part) {
  constexpr std::size_t kMaxKept = 4 * con::kLineEditorMax + 1;
  if (!line.cut && line.kept.size() + part.size() <= kMaxKept) {
    const std::size_t leads = CountLeadBytes(part);
    if (line.characters + leads <= con::kLineEditorMax) {
      line.kept += part;
      line.characters += leads;
      return;
    }
  }
  for (const char c : part) {
    if (IsLeadByte(c)) ++line.characters;
    line.cut = line.cut || line.characters > con::kLineEditorMax || line.kept.size() == kMaxKept;
    if (!line.cut) line.kept.push_back(c);
  }
}

// Reads the next line into `line`; false at the end of the input. A read error is reported and
// ends the input like its end, with `failed` set.
bool ReadInputLine(InputBlocks& input, InputLine& line, bool& failed) {
  line.kept.clear();
  line.cut = false;
  line.characters = 0;
  bool any = false;
  char last = '\0';  // the byte before the line end
  for (std::string_view block; !(block = input.Unread()).empty();) {
    const std::size_t end = block.find('\n');
    const std::string_view part = block.substr(0, end);
    input.Take(part.size() + (end == std::string_view::npos ? 0 : 1));
    any = true;
    TakeLinePart(line, part);
    if (!part.empty()) last = part.back();
    if (end == std::string_view::npos) continue;
    if (last == '\r') {
      if (line.cut)
        --line.characters;
      else
        line.kept.pop_back();
    }
    return true;
  }
  if (input.ReadError() != 0) {
    con::WriteErrorLine(kCalculatorProgramText.name,
                        con::FillMessage(con::MessageText("reading standard input: {1}"),
                                         {con::SystemErrorText(input.ReadError())}));
    failed = true;
    return false;
  }
  return any && !input.WriteFailed();
}

// Whether the line, its blanks removed, is the end word.
bool IsEndWord(std::string_view line) {
  std::size_t matched = 0;
  for (const char c : line) {
    if (c == ' ') continue;
    if (matched == kEndWord.size() || c != kEndWord[matched]) return false;
    ++matched;
  }
  return matched == kEndWord.size();
}

// `-e -`: every line an expression, until the end of the input or the end word; each failure is
// reported and the run goes on. The exit code is the first failure's.
int RunExpressionLines(const BatchRequest& request) {
  int exitCode = 0;
  GatheredOutput output;
  InputBlocks input(output);
  InputLine line;
  bool readFailed = false;
  bool traced = false;
  std::string out;
  ExpressionWork work;
  while (ReadInputLine(input, line, readFailed)) {
    if (!line.cut && IsEndWord(line.kept)) break;
    // Text traces stand apart by an empty line; JSON traces are one line each.
    out.clear();
    if (request.trace && !request.json && traced) out += '\n';
    // A line cut within its first characters has too many bytes for them: the kept ones are
    // refused as not UTF-8.
    const std::size_t characters = line.cut ? line.characters : 0;
    const std::optional<Failure> failure =
        RunExpression(request, line.kept, characters, false, work, out);
    if (out == "\n") out.clear();
    traced = traced || !out.empty();
    if (!output.Add(out)) return con::kRunTimeErrorExitCode;
    if (failure) {
      if (!failure->message.empty()) {
        if (!output.Flush()) return con::kRunTimeErrorExitCode;
        con::WriteErrorLine(kCalculatorProgramText.name, failure->message);
      }
      if (exitCode == 0) exitCode = failure->code;
    }
  }
  if (input.WriteFailed() || !output.Flush()) return con::kRunTimeErrorExitCode;
  if (readFailed && exitCode == 0) exitCode = con::kRunTimeErrorExitCode;
  return exitCode;
}

int RunBatch(const BatchRequest& request) {
  // A closed pipe ends the run by SIGPIPE, as a pipeline expects, even when it was ignored.
  std::signal(SIGPIPE, SIG_DFL);
  SeedRandomFromClock(con::ReadClock());
  if (request.expression == kReadStandardInput) return RunExpressionLines(request);

  std::string out;
  ExpressionWork work;
  const std::optional<Failure> failure =
      RunExpression(request, request.expression, 0, true, work, out);
  if (failure && failure->code == con::kUsageExitCode)
    return con::ReportUsageError(kCalculatorProgramText, failure->message);
  // A trace comes before the fault that followed it; a run without a trace has no output then.
  if (!WriteOutput(out)) return con::kRunTimeErrorExitCode;
  if (!failure) return 0;
  if (!failure->message.empty()) con::WriteErrorLine(kCalculatorProgramText.name, failure->message);
  return failure->code;
}

}  // namespace

void AppendPointLine(std::string& text, const TabulatedPoint& point, bool grid, bool alongY) {
  if (grid) {
    r6::AppendScientific(text, point.x.digits, kValueWidth);
    text += '\t';
    r6::AppendScientific(text, point.y.digits, kValueWidth);
  } else {
    r6::AppendScientific(text, Abscissa(point, alongY).digits, kValueWidth);
  }
  text += '\t';
  point.AppendValue(text);
  text += '\n';
}

std::string PointFaultMessage(const std::string& shownText, const TabulatedPoint& point, bool grid,
                              bool alongY) {
  std::string where = alongY ? "y = " + CoordinateText(point.y) : "x = " + CoordinateText(point.x);
  if (grid) where += ", y = " + CoordinateText(point.y);
  return con::FillMessage(con::MessageText("{1}: at {2}: {3}"),
                          {shownText, where, FaultMessage(point.fault)});
}

std::optional<Failure> PrepareExpression(const BatchRequest& request, std::string_view given,
                                         PreparedExpression& prepared) {
  std::string text;
  if (auto failure = TakeExpressionText(given, text)) return failure;
  prepared.shownText = Utf8(text);
  CompiledExpression compiled = CompileExpression(text);
  if (!compiled.Accepted()) return CheckerFailure(text, prepared.shownText, compiled);
  Formula& formula = compiled.formula;
  std::optional<r6::Real6> x, y;
  if (auto failure = AssignNames(request, false, formula, x, y)) return failure;
  if (auto failure = CheckIndependents(request, formula, x, y)) return failure;
  SubstituteParameters(formula);
  prepared.formula = formula;
  prepared.alongY = request.axisCount == 1 && RunsAlongY(formula);
  return std::nullopt;
}

std::optional<int> RunCommandLine(const con::CommandLine& line) {
  if (line.options.empty() && line.operands.empty()) return std::nullopt;
  BatchRequest request;
  if (auto failure = ReadRequest(line, request))
    return con::ReportUsageError(kCalculatorProgramText, failure->message);
  return RunBatch(request);
}

}  // namespace calc
