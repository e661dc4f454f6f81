// Reading exprcalc's command line into a batch request: the option table, the checks of their
// combinations, the ranges as the dialogue takes them and the NAME=VALUE arguments.
#include "exprcalc/batch_request.h"

#include <cstdint>
#include <string>

#include "exprcalc/typed_input.h"
#include "system/exit_codes.h"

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
constexpr std::string_view kHtmlOption = "--html";
constexpr std::string_view kStepOption = "--step";

constexpr con::OptionDefinition kOptions[] = {
    {kExpressionOption, "-e", 1, "EXPR"},
    {kPolishOption, "-p", 0, ""},
    {kIntervalOption, "", 3, "START END POINTS"},
    {kGridOption, "", 6, "XSTART XEND XPOINTS YSTART YEND YPOINTS"},
    {kNoWorkFileOption, "", 0, ""},
    {kOutputOption, "", 1, "FILE"},
    {kTraceOption, "", 0, ""},
    {kJsonOption, "", 0, ""},
    {kHtmlOption, "", 0, ""},
    {kStepOption, "", 0, ""},
};

std::string Quoted(std::string_view word) {
  return "'" + std::string(word) + "'";
}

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

// Appends the NAME=VALUE `word` to `assignments`; a usage failure for a bad one or a name given
// twice.
std::optional<Failure> AddAssignment(std::string_view word, std::vector<Assignment>& assignments) {
  Assignment assignment;
  if (auto failure = ParseAssignment(word, assignment)) return failure;
  for (const Assignment& earlier : assignments) {
    if (earlier.name == assignment.name)
      return UsageFailure(std::string(assignment.name.view()) + " is given twice");
  }
  assignments.push_back(assignment);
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
  if (line.Has(kHtmlOption)) {
    if (!line.Has(kTraceOption)) return UsageFailure("option '--html' needs --trace");
    if (line.Has(kJsonOption)) return UsageFailure("--json and --html exclude each other");
    if (line.Find(kExpressionOption)->arguments.front() == kReadStandardInput)
      return UsageFailure(
          "--html makes the page of one expression: give it with -e EXPR, not -e -");
  }
  return std::nullopt;
}

}  // namespace

std::optional<Failure> ReadRequest(const con::CommandLine& line, BatchRequest& request) {
  if (auto failure = CheckOptionCombination(line)) return failure;
  request.expression = line.Find(kExpressionOption)->arguments.front();
  request.polish = line.Has(kPolishOption);
  request.trace = line.Has(kTraceOption);
  request.json = line.Has(kJsonOption);
  request.html = line.Has(kHtmlOption);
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
    if (auto failure = AddAssignment(word, request.assignments)) return failure;
  }
  return std::nullopt;
}

bool StepAsked(const con::CommandLine& line) {
  return line.Has(kStepOption);
}

std::optional<Failure> ReadStepRequest(const con::CommandLine& line, StepRequest& request) {
  for (const con::GivenOption& option : line.options) {
    if (option.name != kStepOption)
      return UsageFailure("--step and " + Quoted(option.name) + " exclude each other");
  }
  for (const std::string& word : line.operands) {
    if (word.find('=') != std::string::npos) {
      if (auto failure = AddAssignment(word, request.assignments)) return failure;
      continue;
    }
    if (request.expression)
      return UsageFailure("--step takes one expression (a second one: " + Quoted(word) + ")");
    std::string text;
    if (auto failure = TakeExpressionText(word, text)) return failure;
    request.expression = text;
  }
  return std::nullopt;
}

Failure UsageFailure(std::string message) {
  return {con::kUsageExitCode, std::move(message)};
}

std::span<const con::OptionDefinition> CalculatorOptions() {
  return kOptions;
}

}  // namespace calc
