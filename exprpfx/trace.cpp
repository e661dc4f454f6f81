// Recording and printing exprpfx's trace, and the command line that asks for it.
#include "exprpfx/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <nlohmann/json.hpp>

#include "console/codepage.h"
#include "console/trace_page.h"
#include "console/trace_text.h"
#include "exprlex/stage_shared.h"
#include "exprpfx/convert.h"
#include "exprpfx/usage.h"
#include "system/file_probe.h"
#include "system/messages.h"
#include "system/safe_write.h"

namespace exprpfx {

namespace {

// Runs the conversion on a token file held in memory and records each of its steps, then prints
// the record as text, JSON or an HTML page. A watch passed to ConvertTokens gathers the moves, the
// stack and the output of each step into a StageTrace, while the write callback builds the bytes
// of the Polish-form file beside it. The command line is checked first, so that a usage error ends
// the run before a file is read or written. The stepper uses the same recording and file reading,
// but formats the steps itself.
constexpr std::string_view kTraceOption = "--trace";
constexpr std::string_view kJsonOption = "--json";
constexpr std::string_view kNoOutputOption = "--no-output";
constexpr std::string_view kHtmlOption = "--html";
constexpr std::string_view kStepOption = "--step";

constexpr con::OptionDefinition kOptions[] = {
    {kTraceOption, "", 0, ""}, {kJsonOption, "", 0, ""}, {kNoOutputOption, "", 0, ""},
    {kHtmlOption, "", 0, ""},  {kStepOption, "", 0, ""},
};

// The form a trace is printed in.
enum class TraceForm { tfText, tfJson, tfHtml };

// Stands in the token column of the text form's last conversion row, whose step has no token.
constexpr std::string_view kEndWord = "end";

// Indexed by LexKind.
constexpr std::array<std::string_view, 4> kKindWords{"number", "variable", "operation", "end"};

std::string Shown(std::string_view bytes) {
  return con::BytesToUtf8(con::CodePage::cp852, bytes);
}
// The JSON form needs its own conversion because dump() throws on a string that is not valid
// UTF-8, and the token bytes are code page 852.
std::string JsonText(std::string_view bytes) {
  return con::BytesToUtf8WithControls(con::CodePage::cp852, bytes);
}

// The index is not checked, so a new LexKind needs its word in kKindWords at the same position.
std::string_view KindWord(const exprlex::LexToken& token) {
  return kKindWords[static_cast<std::size_t>(token.Kind)];
}

// Watches the conversion for the trace: the moves of a step, then its state.
class TraceWatch {
 public:
  // Keeps a reference, so the trace must outlive the watch.
  explicit TraceWatch(StageTrace& trace) : trace_(trace) {}

  // Called by the write callback, not by ConvertTokens. It has to run before StepDone or EndDone
  // copies output_, or the step would lack the tokens it sent out.
  void Written(const exprlex::LexToken& token) {
    trace_.polish.push_back(token);
    output_.push_back(token.Text);
  }
  // The text is left out because what is pushed is the step's own token, which the record holds
  // already.
  void Push(std::string_view, bool taken) { moves_.push_back(taken ? "push" : "drop: stack full"); }
  void Pop(std::string_view text) { moves_.push_back("pop " + std::string(text)); }
  // Gathers the dropped parentheses of one step into a single move: a matched ")" calls this twice
  // and gives "discard ( )", an unmatched one gives "discard )".
  void Discard(std::string_view text) {
    // The conditional yields a string_view, in the second case into a temporary string that lives
    // until the end of this statement, long enough for the append.
    discarded_ += discarded_.empty() ? text : " " + std::string(text);
  }
  void StepDone(const exprlex::LexToken& token, StageRule rule, const SymbolStack& stack) {
    // Columns count bytes from 1 in the tokens' texts joined without blanks: "12", "+", "3" get
    // the columns 1, 3 and 4.
    trace_.columns.push_back(column_);
    column_ += token.Text.size();
    trace_.tokens.push_back(token);
    Finish(token, trace_.columns.back(), rule, stack);
  }
  void EndDone(const SymbolStack& stack) { Finish(std::nullopt, 0, StageRule::srEnd, stack); }

 private:
  // Closes a step. For "( a + b )" the step of ")" gets the moves "pop +" and "discard ( )", an
  // empty stack and the output a, b, +. The discard can be added last because it follows the pops
  // and no step both pushes and discards.
  void Finish(const std::optional<exprlex::LexToken>& token, std::size_t column, StageRule rule,
              const SymbolStack& stack) {
    if (token && token->Kind != exprlex::LexKind::lxOperation) moves_.push_back("output");
    if (!discarded_.empty()) moves_.push_back("discard " + discarded_);
    // output_ is copied, not moved, since it goes on growing: each step holds the whole output so
    // far, and StageSentence finds what a step sent out by comparing its length with the step
    // before.
    StageStep step{token, column, rule, std::move(moves_), {}, output_};
    step.stack.assign(stack.Entries().begin(), stack.Entries().end());
    trace_.steps.push_back(std::move(step));
    // A moved-from vector has an unspecified content, so it is cleared before the next step adds
    // to it.
    moves_.clear();
    discarded_.clear();
  }

  StageTrace& trace_;
  std::size_t column_ = 1;
  std::vector<std::string> moves_;
  std::string discarded_;
  std::vector<std::string> output_;
};

std::string MovesText(const StageStep& step) {
  return con::JoinedTexts(
      step.moves, [](const std::string& move) { return move; }, ", ");
}

// `text` is the conversion applied to each token, such as Shown.
std::string PolishText(const StageTrace& trace, std::string (*text)(std::string_view)) {
  return con::JoinedTexts(trace.polish,
                          [&](const exprlex::LexToken& token) { return text(token.Text); });
}

nlohmann::ordered_json JsonTexts(const std::vector<std::string>& texts) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const std::string& text : texts) array.push_back(JsonText(text));
  return array;
}

// Returns the exit code. The file is written before anything is printed, so a failed write ends
// the run without a trace that would call the file written.
int RunTrace(TraceForm form, bool writeOutput) {
  // A closed pipe ends the run by SIGPIPE, as a pipeline expects.
  std::signal(SIGPIPE, SIG_DFL);
  const std::string_view name = kPolishProgramText.name;
  std::string tokenBytes;
  if (!ReadWholeFile(exprlex::kTokenFileName, tokenBytes)) {
    // errno is read first, before another call can change it.
    const std::string reason = con::SystemErrorText(errno);
    con::WriteErrorLine(name, con::FillMessage(con::MessageText("cannot read {1}: {2}"),
                                               {exprlex::kTokenFileName, reason}));
    return con::kFileExitCode;
  }
  con::PrepareSystemErrorTexts();  // before a reason of the library is taken
  std::string fileBytes;
  const StageTrace trace = TraceTokenFile(tokenBytes, fileBytes);
  if (writeOutput) {
    std::string reason;
    if (!con::WriteFileSafely(exprlex::kPolishFileName, fileBytes, &reason)) {
      con::WriteErrorLine(name, con::FillMessage(con::MessageText("cannot write {1}: {2}"),
                                                 {exprlex::kPolishFileName, reason}));
      return con::kFileExitCode;
    }
  }
  std::string out;
  switch (form) {
    case TraceForm::tfText:
      out = FormatStageTraceText(trace, writeOutput);
      break;
    case TraceForm::tfJson:
      out = FormatStageTraceJson(trace, writeOutput);
      break;
    case TraceForm::tfHtml:
      // The page is built around the JSON form, so a change to the JSON's keys reaches it too.
      out = con::FormatTracePage(name, FormatStageTraceJson(trace, writeOutput));
      break;
  }
  return con::WriteStandardOutput(name, out);
}

}  // namespace

// Appends to `fileBytes` without clearing it, so the caller passes an empty string. An empty input
// still gives one step, the end.
StageTrace TraceTokenFile(std::string_view bytes, std::string& fileBytes) {
  StageTrace trace;
  TraceWatch watch(trace);
  exprlex::MemorySource source{bytes};
  ConvertTokens(
      source,
      [&](const exprlex::LexToken& token) {
        // The same callback feeds the file and the trace, so both hold the same tokens in the same
        // order.
        fileBytes += exprlex::FormatLexTokenLine(token) + "\r\n";
        watch.Written(token);
      },
      watch);
  return trace;
}

// `written` only chooses the closing line; nothing is written here. The first row of each table is
// its heading, and rows are numbered from 1.
std::string FormatStageTraceText(const StageTrace& trace, bool written) {
  std::vector<std::vector<std::string>> tokens{{"#", "token", "kind"}};
  for (std::size_t i = 0; i < trace.tokens.size(); ++i) {
    tokens.push_back({std::to_string(i + 1), Shown(trace.tokens[i].Text),
                      std::string(KindWord(trace.tokens[i]))});
  }
  std::vector<std::vector<std::string>> steps{
      {"step", "token", "action", "moves", "stack", "output"}};
  for (std::size_t i = 0; i < trace.steps.size(); ++i) {
    const StageStep& step = trace.steps[i];
    steps.push_back({std::to_string(i + 1),
                     step.token ? Shown(step.token->Text) : std::string(kEndWord),
                     std::string(StageRuleName(step.rule)), MovesText(step),
                     con::JoinedTexts(step.stack, Shown), con::JoinedTexts(step.output, Shown)});
  }
  std::string out = std::string("token file  ") + exprlex::kTokenFileName + "\n";
  out += "\ntokens\n" + con::AlignColumns(tokens);
  out += "\nconversion\n" + con::AlignColumns(steps);
  out += "\nPolish form  " + PolishText(trace, Shown) + "\n";
  out += written ? std::string("written to   ") + exprlex::kPolishFileName + "\n"
                 : std::string("not written  ") + exprlex::kPolishFileName + " left as it was\n";
  return out;
}

// The arrays start as array() because a default-constructed value is null, and an empty token file
// would then give null instead of [].
std::string FormatStageTraceJson(const StageTrace& trace, bool written) {
  nlohmann::ordered_json tokens = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < trace.tokens.size(); ++i) {
    const exprlex::LexToken& token = trace.tokens[i];
    tokens.push_back(
        {{"text", JsonText(token.Text)}, {"kind", KindWord(token)}, {"column", trace.columns[i]}});
  }
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();
  for (const StageStep& step : trace.steps) {
    const bool read = step.token.has_value();
    // The end step has neither token nor column, so both become null; its stored column 0 is not
    // shown.
    steps.push_back({{"token", read ? nlohmann::ordered_json(JsonText(step.token->Text)) : nullptr},
                     {"column", read ? nlohmann::ordered_json(step.column) : nullptr},
                     {"action", StageRuleName(step.rule)},
                     {"moves", JsonTexts(step.moves)},
                     {"stack", JsonTexts(step.stack)},
                     {"output", JsonTexts(step.output)}});
  }
  nlohmann::ordered_json polish = nlohmann::ordered_json::array();
  for (const exprlex::LexToken& token : trace.polish)
    polish.push_back({{"text", JsonText(token.Text)}, {"kind", KindWord(token)}});
  const nlohmann::ordered_json json{
      {"file", exprlex::kTokenFileName},
      {"tokens", tokens},
      {"conversion", steps},
      {"polish", polish},
      {"written",
       written ? nlohmann::ordered_json(exprlex::kPolishFileName) : nlohmann::ordered_json()}};
  return json.dump() + "\n";
}

// These names appear in both the text and the JSON form, so changing one changes what readers of
// the JSON see.
std::string_view StageRuleName(StageRule rule) {
  switch (rule) {
    case StageRule::srOutput:
      return "output";
    case StageRule::srPushed:
      return "pushed";
    case StageRule::srPoppedByPriority:
      return "popped-by-priority";
    case StageRule::srParenthesisOpened:
      return "parenthesis-opened";
    case StageRule::srParenthesisClosed:
      return "parenthesis-closed";
    case StageRule::srUnmatchedClose:
      return "unmatched-close";
    case StageRule::srStackFull:
      return "stack-full";
    case StageRule::srEnd:
      return "end";
  }
  return "end";
}

// Appends the file's bytes to `bytes`. On failure it returns false with errno telling the reason,
// and `bytes` may already hold the part read before the error.
bool ReadWholeFile(const char* name, std::string& bytes) {
  const int fd = con::OpenWithoutWaiting(name, O_RDONLY);
  if (fd < 0) return false;
  char buffer[4096];
  for (;;) {
    // A read may return fewer bytes than asked for before the end of the file, so only a count of
    // 0 ends the loop.
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      // A signal interrupted the read before it got any data; it is simply tried again.
      if (errno == EINTR) continue;
      // close() may change errno, which the callers turn into their message.
      const int saved = errno;
      close(fd);
      errno = saved;
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  close(fd);
  return true;
}

bool StepAsked(const con::CommandLine& line) {
  return line.Has(kStepOption);
}

std::span<const con::OptionDefinition> PolishOptions() {
  // The array has static storage, so the span stays valid for the whole run.
  return kOptions;
}

// Returns an exit code when the trace ran or the options conflict, and nothing when main should go
// on to the stepper or the plain conversion.
std::optional<int> RunCommandLine(const con::CommandLine& line) {
  const bool trace = line.Has(kTraceOption);
  if (line.Has(kStepOption)) {
    // Any option other than --step is refused, --trace included, and the first such one is named;
    // a repeated --step passes.
    for (const con::GivenOption& option : line.options) {
      if (option.name != kStepOption)
        return con::ReportUsageError(
            kPolishProgramText,
            con::FillMessage(con::MessageText("--step and '{1}' exclude each other"),
                             {option.name}));
    }
    if (!line.operands.empty()) {
      return con::ReportUsageError(
          kPolishProgramText,
          con::FillMessage(con::MessageText("--step takes no file names (argument '{1}')"),
                           {line.operands.front()}));
    }
    return std::nullopt;  // the stepper's (exprpfx/step.h)
  }
  if (!trace) {
    // Checked in this fixed order: "--html --json" without --trace names --json.
    for (std::string_view option : {kJsonOption, kNoOutputOption, kHtmlOption}) {
      if (line.Has(option))
        return con::ReportUsageError(
            kPolishProgramText,
            con::FillMessage(con::MessageText("option '{1}' needs --trace"), {option}));
    }
    return std::nullopt;
  }
  if (!line.operands.empty()) {
    return con::ReportUsageError(
        kPolishProgramText,
        con::FillMessage(con::MessageText("--trace takes no file names (argument '{1}')"),
                         {line.operands.front()}));
  }
  if (line.Has(kJsonOption) && line.Has(kHtmlOption))
    return con::ReportUsageError(kPolishProgramText,
                                 con::MessageText("--json and --html exclude each other"));
  // At most one of the two options is left here, so their order does not matter.
  const TraceForm form = line.Has(kHtmlOption)   ? TraceForm::tfHtml
                         : line.Has(kJsonOption) ? TraceForm::tfJson
                                                 : TraceForm::tfText;
  return RunTrace(form, !line.Has(kNoOutputOption));
}

}  // namespace exprpfx
