// Reading exprcalc's command line into a batch request: the option table, the checks of their
// combinations, the ranges as the dialogue takes them and the NAME=VALUE arguments.
#include "exprcalc/batch_request.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "console/codepage.h"
#include "console/types.h"
#include "exprcalc/evaluate.h"
#include "exprcalc/pipeline.h"
#include "exprcalc/typed_input.h"
#include "system/exit_codes.h"
#include "system/messages.h"

namespace calc {
namespace {

// The long spelling is the key everywhere below: Has, Find and the comparison in ReadStepRequest
// all use these constants, so a renamed option changes in one place, apart from the messages that
// spell it out.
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

// The argument counts matter to the readers below: ParseAxis indexes three words and ReadRequest
// splits the six of --grid into two threes, neither checking the length again.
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

// NAME=VALUE: NAME letters only (any case), VALUE in the form the parameter dialogue takes.
std::optional<Failure> ParseAssignment(std::string_view word, Assignment& assignment) {
  // The first '=' splits the word. Without one, substr takes the whole word as the name, and the
  // npos test below refuses it.
  const std::size_t equals = word.find('=');
  const std::string_view name = word.substr(0, equals);
  // An empty name starts as false, so "=3" is refused like a name with a digit.
  bool letters = !name.empty();
  std::string upper;
  for (const char c : name) {
    letters = letters && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    // Names are folded to capitals by hand, for ASCII letters only and whatever the locale:
    // "rate=2" is stored under RATE. AssignNames compares with "X" and "Y" in capitals.
    upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  if (equals == std::string_view::npos || !letters) {
    return UsageFailure(con::FillMessage(
        con::MessageText(
            "unexpected argument '{1}' (parameter values are NAME=VALUE, NAME in letters)"),
        {word}));
  }
  const std::string_view value = word.substr(equals + 1);
  assignment.name = TokenText::From(upper);
  std::string refusal;
  // The refusal is the end of a sentence ("is empty", "has no value: ..."), so it has to read on
  // after the quoted value.
  if (!ParseCommandLineValue(value, assignment.value, refusal))
    return UsageFailure(
        con::FillMessage(con::MessageText("the value of {1}, '{2}', {3}"), {name, value, refusal}));
  return std::nullopt;
}

// Appends the NAME=VALUE `word` to `assignments`; a usage failure for a bad one or a name given
// twice.
std::optional<Failure> AddAssignment(std::string_view word, std::vector<Assignment>& assignments) {
  Assignment assignment;
  if (auto failure = ParseAssignment(word, assignment)) return failure;
  for (const Assignment& earlier : assignments) {
    // The names are compared after the folding, so "a=1 A=2" counts as one name given twice. The
    // list is left unchanged by a failure.
    if (earlier.name == assignment.name)
      return UsageFailure(
          con::FillMessage(con::MessageText("{1} is given twice"), {assignment.name.view()}));
  }
  assignments.push_back(assignment);
  return std::nullopt;
}

// Options that only make sense with others.
std::optional<Failure> CheckOptionCombination(const con::CommandLine& line) {
  // Past this block, a line with any option is known to have -e, which the Find for --html below
  // relies on. A line with neither options nor operands also gets through, so ReadRequest, which
  // dereferences the same Find, needs its caller to handle the empty line first, as RunCommandLine
  // does.
  if (!line.Has(kExpressionOption)) {
    // The body returns in its first round: the message names the first option given.
    for (const con::GivenOption& option : line.options)
      return UsageFailure(
          con::FillMessage(con::MessageText("option '{1}' needs -e EXPR"), {option.name}));
    if (!line.operands.empty())
      return UsageFailure(con::FillMessage(con::MessageText("argument '{1}' needs -e EXPR"),
                                           {line.operands.front()}));
  }
  if (line.Has(kIntervalOption) && line.Has(kGridOption))
    return UsageFailure(con::MessageText("--interval and --grid exclude each other"));
  // Only a tabulation writes a work file, so the two options about that file have no meaning
  // without one.
  const bool tabulates = line.Has(kIntervalOption) || line.Has(kGridOption);
  for (std::string_view option : {kNoWorkFileOption, kOutputOption}) {
    if (line.Has(option) && !tabulates)
      return UsageFailure(
          con::FillMessage(con::MessageText("option '{1}' needs --interval or --grid"), {option}));
  }
  if (line.Has(kNoWorkFileOption) && line.Has(kOutputOption))
    return UsageFailure(con::MessageText("--no-workfile and --output exclude each other"));
  if (line.Has(kJsonOption) && !line.Has(kTraceOption))
    return UsageFailure(con::MessageText("option '--json' needs --trace"));
  if (line.Has(kHtmlOption)) {
    if (!line.Has(kTraceOption))
      return UsageFailure(con::MessageText("option '--html' needs --trace"));
    if (line.Has(kJsonOption))
      return UsageFailure(con::MessageText("--json and --html exclude each other"));
    if (line.Find(kExpressionOption)->arguments.front() == kReadStandardInput)
      return UsageFailure(con::MessageText(
          "--html makes the page of one expression: give it with -e EXPR, not -e -"));
  }
  return std::nullopt;
}

// The length of the start of `bytes` that is surely printable ASCII other than the blank,
// found eight bytes at a time: the words before the first one holding any other byte.
std::size_t PlainAsciiLength(std::string_view bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  // The length grows by whole words, so it is a multiple of eight and may stop short of the first
  // other byte: "sin(x)+1 +2" gives 8, and TakeExpressionText goes through the last three bytes
  // singly.
  std::size_t length = 0;
  for (; length + 8 <= bytes.size(); length += 8) {
    std::uint64_t word = 0;
    // The copy avoids an unaligned read. The byte order does not matter, since only whether any
    // flag is set is asked, not which.
    std::memcpy(&word, bytes.data() + length, 8);
    // A byte below 0x21 (after the subtraction) or above 0x7E (after the addition, or before it)
    // has its top bit set; no byte of printable ASCII does either.
    const std::uint64_t below = (word - kOnes * 0x21) & ~word & kHighBits;
    // At the edges, a blank gives 0x20 - 0x21 = 0xFF and DEL gives 0x7F + 1 = 0x80, both flagged,
    // while '~' gives 0x7F and passes. A borrow or carry into the next byte starts only at a byte
    // that is flagged itself, so it cannot turn a plain word into a refused one.
    const std::uint64_t above = ((word + kOnes) | word) & kHighBits;
    if ((below | above) != 0) break;
  }
  return length;
}

}  // namespace

std::optional<Failure> ReadRequest(const con::CommandLine& line, BatchRequest& request) {
  // This comes first because the lines below take its results for granted: -e is there, and at
  // most one of --interval and --grid. On a later failure the request stays partly filled and is
  // not to be used.
  if (auto failure = CheckOptionCombination(line)) return failure;
  request.expression = line.Find(kExpressionOption)->arguments.front();
  request.polish = line.Has(kPolishOption);
  request.trace = line.Has(kTraceOption);
  request.json = line.Has(kJsonOption);
  request.html = line.Has(kHtmlOption);
  // The axis goes to xAxis even when the expression turns out to run along Y; that is known only
  // after the compile, where RunsAlongY decides. The empty prefix makes the messages say START,
  // not XSTART.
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
    // An empty name must stop here: WorkFilePath takes an empty outputPath as not given and would
    // write the default file instead.
    if (request.outputPath.empty())
      return UsageFailure(con::MessageText("--output needs a file name"));
  }
  // Only the form and the values are checked here. Whether the expression has these names is
  // settled after its compile, in AssignNames.
  for (const std::string& word : line.operands) {
    if (auto failure = AddAssignment(word, request.assignments)) return failure;
  }
  return std::nullopt;
}

// To be asked before ReadRequest, which would refuse --step without -e as it does any other
// option.
bool StepAsked(const con::CommandLine& line) {
  return line.Has(kStepOption);
}

// Operands may come in any order: a word with '=' is an assignment, and the one word without it is
// the expression.
std::optional<Failure> ReadStepRequest(const con::CommandLine& line, StepRequest& request) {
  for (const con::GivenOption& option : line.options) {
    if (option.name != kStepOption)
      return UsageFailure(
          con::FillMessage(con::MessageText("--step and '{1}' exclude each other"), {option.name}));
  }
  for (const std::string& word : line.operands) {
    if (word.find('=') != std::string::npos) {
      if (auto failure = AddAssignment(word, request.assignments)) return failure;
      continue;
    }
    if (request.expression)
      return UsageFailure(con::FillMessage(
          con::MessageText("--step takes one expression (a second one: '{1}')"), {word}));
    std::string text;
    if (auto failure = TakeExpressionText(word, text)) return failure;
    // What is kept is the blank-free code page 437 text, whereas ReadRequest keeps the UTF-8 word
    // as given.
    request.expression = text;
  }
  return std::nullopt;
}

// Names already in the list count for the check of duplicates, and assignments added before a
// failure stay in it.
std::optional<Failure> ParseAssignments(std::span<const std::string> words,
                                        std::vector<Assignment>& assignments) {
  for (const std::string& word : words) {
    if (auto failure = AddAssignment(word, assignments)) return failure;
  }
  return std::nullopt;
}

std::optional<Failure> ParseAxis(std::string_view option, std::span<const std::string> words,
                                 std::string_view prefix, std::uint32_t maxCount, Axis& axis) {
  // The caller must pass at least three words: start, end, number of points. The axis is written
  // only when all three are accepted.
  r6::Real6 start, end, width;
  std::string refusal;
  if (!ParseCommandLineValue(words[0], start, refusal))
    return UsageFailure(con::FillMessage(con::MessageText("{1}: {2}START '{3}' {4}"),
                                         {option, prefix, words[0], refusal}));
  if (!ParseCommandLineValue(words[1], end, refusal))
    return UsageFailure(con::FillMessage(con::MessageText("{1}: {2}END '{3}' {4}"),
                                         {option, prefix, words[1], refusal}));
  if (!AcceptRange(start, end, width)) {
    return UsageFailure(con::FillMessage(
        con::MessageText(
            "{1}: {2}START must be below {3}END, and their difference within the largest number"),
        {option, prefix, prefix}));
  }
  std::uint32_t count = 0;
  // A quoted argument can hold blanks; " 11" is refused here whatever ParseCountWord would make of
  // it.
  const bool blankFree = words[2].find_first_of(" \t\r\n") == std::string::npos;
  if (!blankFree || !ParseCountWord(words[2], maxCount, count) || !AcceptCount(count, maxCount)) {
    return UsageFailure(con::FillMessage(
        con::MessageText("{1}: {2}POINTS '{3}' must be a whole number from 2 to {4}"),
        {option, prefix, words[2], std::to_string(maxCount)}));
  }
  // MakeAxis divides the width by count - 1, so a count of 1 must not get this far. For 0 10 11
  // the width is 10 and the step 10 / 10 = 1.
  axis = MakeAxis(start, width, count);
  return std::nullopt;
}

std::optional<Failure> TakeExpressionText(std::string_view utf8, std::string& text) {
  // The text is sized for the worst case and cut to keptCount at the end. After a failure inside
  // the loop it holds leftovers, so callers must not use it. The input must not be a view of the
  // text itself, which the resize may move.
  text.resize(utf8.size());  // a character gives at most one byte
  char* const kept = text.data();
  // The start that is printable ASCII without blanks is taken as it is.
  const std::size_t plain = PlainAsciiLength(utf8);
  std::memcpy(kept, utf8.data(), plain);
  std::size_t keptCount = plain;
  std::size_t characters = plain;
  // Three counts run apart: i in input bytes, keptCount in output bytes, and characters in what
  // was typed, blanks included. "1 + 2" ends with 5 characters and 3 kept bytes.
  for (std::size_t i = plain; i < utf8.size();) {
    // A printable ASCII character other than the blank is its own byte, without the UTF-8 step
    // and the checks.
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead > ' ' && lead < 0x7F) {
      kept[keptCount++] = static_cast<char>(lead);
      ++characters;
      ++i;
      continue;
    }
    char32_t character = lead;
    std::size_t length = 1;
    if (lead >= 0x80) {
      // The offset i goes along so that the message can tell where the fault is.
      const con::Utf8Decoded decoded = con::DecodeUtf8(utf8.substr(i));
      if (decoded.fault != con::Utf8Fault::ufNone)
        return UsageFailure(
            con::DescribeUtf8Fault(con::MessageText("the expression"), {decoded.fault, i}));
      character = decoded.character;
      length = decoded.length;
    }
    // A tab is refused here as a control character; the blank, 0x20, passes and is dropped further
    // down.
    if (character < 0x20 || character == 0x7F)
      return UsageFailure(con::MessageText("the expression has a control character"));
    const int byte = lead < 0x80 ? lead : con::TypedByte(con::CodePage::cp437, character);
    if (byte < 0)
      return UsageFailure(
          con::MessageText("the expression has a character the calculator cannot take"));
    if (byte != ' ') kept[keptCount++] = static_cast<char>(byte);
    ++characters;
    i += length;
  }
  text.resize(keptCount);
  // Blanks count towards the limit although they are not kept. As the test follows the loop, a bad
  // character is reported before an excessive length.
  if (characters > con::kLineEditorMax) {
    return UsageFailure(con::FillMessage(
        con::MessageText("the expression has {1} characters; the calculator takes at most {2}"),
        {std::to_string(characters), std::to_string(con::kLineEditorMax)}));
  }
  return std::nullopt;
}

std::string RefusalMessage(const std::string& shownText, ErrorCode code) {
  // With an empty shownText the result starts with ": ", which ParseConstantExpression uses to
  // append it to its own phrase.
  return shownText + ": " +
         con::BytesToUtf8(con::CodePage::cp437, ErrorMessage(code, con::MessageLanguage())) + " (" +
         std::to_string(static_cast<int>(code)) + ")";
}

bool ParseConstantExpression(std::string_view word, r6::Real6& value, std::string& refusal) {
  std::string text;
  if (auto failure = TakeExpressionText(word, text)) {
    refusal = con::FillMessage(con::MessageText("is not a number ({1})"), {failure->message});
    return false;
  }
  // A word of blanks alone also ends here, since TakeExpressionText has removed them.
  if (text.empty()) {
    refusal = con::MessageText("is empty");
    return false;
  }
  const CompiledExpression compiled = CompileExpression(text);
  if (!compiled.Accepted()) {
    refusal = con::MessageText("is neither a number nor an expression the calculator takes") +
              RefusalMessage("", *compiled.error);
    return false;
  }
  const VariableTable& vars = compiled.formula.vars;
  // Any name at all makes the word not constant; the message tells only the first in the table.
  if (vars.nameCount > 0) {
    const std::string name(vars.entries[0].name.view());
    const bool independent = name == "X" || name == "Y";
    refusal = con::FillMessage(
        independent ? con::MessageText("is not constant: it names {1}")
                    : con::MessageText("is not constant: it names the parameter {1}"),
        {name});
    return false;
  }
  std::string upper = text;
  // Bytes above 0x7F can be negative as char, which std::toupper does not allow, hence the cast.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The search is in the text, in any case of letters. It comes after the check of names, so a
  // name that merely contains the word has already been refused as a name.
  if (upper.find("RANDOM") != std::string::npos) {
    refusal = con::MessageText("is not constant: RANDOM has a new value wherever it is written");
    return false;
  }
  // The zeros for X and Y have no effect: an expression with either was refused above.
  const EvalResult result = Evaluate(compiled.formula, r6::Real6{}, r6::Real6{});
  if (result.fault != EvalFault::efNone) {
    refusal = con::FillMessage(
        con::MessageText("has no value: {1}"),
        {con::BytesToUtf8(con::CodePage::cp437, FaultText(result.fault, con::MessageLanguage()))});
    return false;
  }
  value = result.value;
  return true;
}

bool ParseCommandLineValue(std::string_view word, r6::Real6& value, std::string& refusal) {
  bool blankFree = true;
  // The cast keeps UTF-8 bytes from 0x80 up from looking like negative values below the blank.
  for (const char c : word) blankFree = blankFree && static_cast<unsigned char>(c) > ' ';
  // A plain number is tried first, without a compile. A word with blanks, such as "1 + 2", goes
  // straight to the expression, where the blanks are dropped.
  if (blankFree && ParseTypedWord(word, value)) return true;
  return ParseConstantExpression(word, value, refusal);
}

Failure UsageFailure(std::string message) {
  // RunBatch and RunExpression tell usage errors from other failures by this code alone.
  return {con::kUsageExitCode, std::move(message)};
}

std::span<const con::OptionDefinition> CalculatorOptions() {
  // The span points into the constant table, so it stays valid for the whole run.
  return kOptions;
}

}  // namespace calc
