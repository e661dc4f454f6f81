// Recording and printing the trace of an expression.
#include "exprcalc/trace.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

#include "console/codepage.h"
#include "console/trace_page.h"
#include "console/trace_text.h"
#include "exprcalc/hints.h"
#include "exprcalc/listing.h"
#include "system/messages.h"

namespace calc {

namespace {

constexpr int kValueWidth = 17;
constexpr std::string_view kEndWord = "end";

// UTF-8 of code page 437 bytes: the screen's glyphs for the text form, the control characters
// themselves for JSON, which escapes them.
std::string Shown(std::string_view bytes) {
  return con::BytesToUtf8(con::CodePage::cp437, bytes);
}
std::string JsonText(std::string_view bytes) {
  return con::BytesToUtf8WithControls(con::CodePage::cp437, bytes);
}

std::string ValueText(const r6::Real6& value) {
  return r6::FormatScientific(value, kValueWidth);
}

// A token as the listings of -p show it: a number in the fixed form with 2 decimals (here without
// its leading blanks) and its full value where that form hides it, any other token by its text.
// The texts are kept by value: the conversion's rows show each number once per step after it, and
// formatting it anew each time would be most of the cost of a long trace.
std::string TokenShown(const Token& token) {
  if (token.kind != TokenKind::tkNumber) return std::string(token.text.view());
  static std::map<std::tuple<std::uint64_t, std::int32_t, bool>, std::string> shown;
  const auto key = std::tuple(token.value.significand, token.value.exponent, token.value.negative);
  auto found = shown.find(key);
  if (found == shown.end()) {
    const std::string text = NumberWithFullValue(token.value);
    found = shown.emplace(key, text.substr(text.find_first_not_of(' '))).first;
  }
  return found->second;
}

std::string_view KindWord(const Token& token) {
  switch (token.kind) {
    case TokenKind::tkNumber:
      return "number";
    case TokenKind::tkName:
      return "name";
    case TokenKind::tkParen:
      return "parenthesis";
    case TokenKind::tkOperator:
      if (token.op == OpCode::opNegate) return "unary minus";
      return IsFunction(token.op) ? "function" : "operator";
  }
  return "operator";
}

std::vector<Token> TokensOf(const TokenList& list) {
  return {list.items.begin(), list.items.begin() + list.count};
}

// The listing's line of a Polish form, without its last blank.
std::string PolishShown(const TokenList& polish) {
  std::string line = PolishLine(polish, NumberShown::nsFullValue);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return Shown(line);
}

std::string MovesText(const ConversionStep& step) {
  return con::JoinedTexts(
      step.moves, [](const std::string& move) { return move; }, ", ");
}

// The checker's message and the fault's text, as the messages of batch mode, in their language.
std::string_view ErrorText(const ExpressionTrace& trace) {
  return ErrorMessage(*trace.error, con::MessageLanguage());
}
std::string_view FaultMessage(const ExpressionTrace& trace) {
  return FaultText(trace.result.fault, con::MessageLanguage());
}

// The hint after the message of a refused text, if it has one (UTF-8).
std::optional<std::string> HintOf(const ExpressionTrace& trace) {
  if (!trace.error) return std::nullopt;
  const std::size_t lastStart = trace.columns.empty() ? 0 : trace.columns.back() - 1;
  return RefusalHint({trace.text, trace.tokens, lastStart, trace.stopPosition, *trace.error});
}

std::string FaultLine(const ExpressionTrace& trace) {
  std::string line = Shown(FaultMessage(trace));
  if (const std::optional<std::size_t> step = FaultStep(trace)) {
    line +=
        " (step " + std::to_string(*step) + ", " + TokenShown(trace.polish.items[*step - 1]) + ")";
  } else {
    line += " (at the end)";
  }
  return line;
}

// ---- The text form -----------------------------------------------------------------------

void AppendTokens(const ExpressionTrace& trace, std::string& out) {
  std::vector<std::vector<std::string>> rows{{"#", "token", "kind", "value"}};
  for (std::size_t i = 0; i < trace.tokens.count; ++i) {
    const Token& token = trace.tokens.items[i];
    std::vector<std::string> row{std::to_string(i + 1), TokenShown(token),
                                 std::string(KindWord(token))};
    if (token.kind == TokenKind::tkNumber) row.push_back(ValueText(token.value));
    rows.push_back(row);
  }
  out += "\ntokens\n" + con::AlignColumns(rows);
}

void AppendConversion(const ExpressionTrace& trace, std::string& out) {
  std::vector<std::vector<std::string>> rows{
      {"step", "token", "action", "moves", "stack", "output"}};
  for (std::size_t i = 0; i < trace.conversion.size(); ++i) {
    const ConversionStep& step = trace.conversion[i];
    rows.push_back(
        {std::to_string(i + 1), step.token ? TokenShown(*step.token) : std::string(kEndWord),
         std::string(RuleName(step.rule)), MovesText(step),
         con::JoinedTexts(step.stack, TokenShown), con::JoinedTexts(step.output, TokenShown)});
  }
  out += "\nconversion\n" + con::AlignColumns(rows);
  out += "\nPolish form\n" + con::AlignColumns({{"converted", PolishShown(trace.converted)},
                                                {"substituted", PolishShown(trace.polish)}});
  if (!trace.listing.empty()) {
    out += "\nlisting\n";
    for (const std::string& line : trace.listing) out += line + "\n";
  }
}

// "5 points: the first traced, 4 followed; written to munka1.tmp".
std::string TabulationText(const TabulationSummary& tabulation) {
  std::string text = std::to_string(tabulation.points) + " points: the first traced, " +
                     std::to_string(tabulation.points - 1) + " followed; ";
  return text +
         (tabulation.workFile.empty() ? "no work file" : "written to " + tabulation.workFile);
}

void AppendEvaluation(const ExpressionTrace& trace, std::string& out) {
  std::vector<std::vector<std::string>> rows{{"step", "token", "stack"}};
  for (std::size_t i = 0; i < trace.evaluation.size(); ++i) {
    const EvaluationStep& step = trace.evaluation[i];
    rows.push_back(
        {std::to_string(i + 1), TokenShown(step.token), con::JoinedTexts(step.stack, ValueText)});
  }
  out += "\nevaluation  X =" + ValueText(trace.x) + "  Y =" + ValueText(trace.y) + "\n";
  out += con::AlignColumns(rows);
  if (trace.result.fault == EvalFault::efNone) {
    out += "\nvalue  " + ValueText(trace.result.value) + "\n";
  } else {
    out += "\nfault  " + FaultLine(trace) + "\n";
  }
  if (trace.tabulation) out += "\ntabulation  " + TabulationText(*trace.tabulation) + "\n";
}

// ---- JSON --------------------------------------------------------------------------------

// Writes one JSON value into a string as it is made, compact as the library's serializer writes
// it: the commas and the nesting are kept here, and a string that needs escaping (a quote, a
// backslash, a control or a byte above ASCII) goes through the library's serializer; any other is
// copied as it is, as the serializer would copy it. The caller reserves the string's room.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // A member's name; its value follows.
  void Key(std::string_view name) {
    String(name);
    Put(":");
    first_ = true;
  }
  void String(std::string_view text) {
    Separate();
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
      return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\';
    });
    if (!plain) {
      Put(nlohmann::ordered_json(text).dump());
      return;
    }
    out_ += '"';
    out_ += text;
    out_ += '"';
  }
  // Code page 437 bytes, each control byte as itself (the serializer escapes it).
  void PageText(std::string_view bytes) {
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
    if (ascii) {
      String(bytes);
    } else {
      String(JsonText(bytes));
    }
  }
  void Number(std::size_t number) {
    Separate();
    Put(std::to_string(number));
  }
  void Number(int number) {
    Separate();
    Put(std::to_string(number));
  }
  void Null() {
    Separate();
    Put("null");
  }
  template <typename Value>
  void NumberOrNull(const std::optional<Value>& number) {
    if (number) {
      Number(*number);
    } else {
      Null();
    }
  }
  // What is written so far, and the bytes written since `start` (an earlier Written()).
  std::size_t Written() const { return out_.size(); }
  std::string Since(std::size_t start) const { return out_.substr(start); }
  // The elements of an array written before (Since() after its opening bracket) as the first of
  // the array just opened.
  void RepeatElements(std::string_view elements) {
    Put(elements);
    first_ = elements.empty();
  }
  // Ends the text: the string holds what was written, and a line end.
  void Finish() { Put("\n"); }

 private:
  void Put(std::string_view bytes) { out_ += bytes; }
  void Separate() {
    if (!first_) Put(",");
    first_ = false;
  }
  void Open(char bracket) {
    Separate();
    Put(std::string_view(&bracket, 1));
    first_ = true;
  }
  void Close(char bracket) {
    Put(std::string_view(&bracket, 1));
    first_ = false;
  }

  std::string& out_;
  bool first_ = true;
};

void WriteTokenText(JsonWriter& json, const Token& token) {
  if (token.kind != TokenKind::tkNumber) {
    json.PageText(token.text.view());
  } else {
    json.PageText(TokenShown(token));
  }
}

// A token as the JSON lists show it: its text, its kind, its column when known and, for a
// number, its value.
void WriteToken(JsonWriter& json, const Token& token, std::optional<std::size_t> column) {
  json.BeginObject();
  json.Key("text");
  WriteTokenText(json, token);
  json.Key("kind");
  json.String(KindWord(token));
  if (column) {
    json.Key("column");
    json.Number(*column);
  }
  if (token.kind == TokenKind::tkNumber) {
    json.Key("value");
    json.String(ValueText(token.value));
  }
  json.EndObject();
}

void WriteTokenList(JsonWriter& json, const ExpressionTrace& trace) {
  json.BeginArray();
  for (std::size_t i = 0; i < trace.tokens.count; ++i)
    WriteToken(json, trace.tokens.items[i], trace.columns.at(i));
  json.EndArray();
}

void WritePolishForm(JsonWriter& json, const TokenList& polish) {
  json.BeginArray();
  for (std::size_t i = 0; i < polish.count; ++i) WriteToken(json, polish.items[i], std::nullopt);
  json.EndArray();
}

void WriteTexts(JsonWriter& json, const std::vector<Token>& tokens) {
  json.BeginArray();
  for (const Token& token : tokens) WriteTokenText(json, token);
  json.EndArray();
}

void WriteConversion(JsonWriter& json, const ExpressionTrace& trace) {
  std::size_t previousCount = 0;
  std::string previousText;  // the elements of the previous step's output
  json.BeginArray();
  for (const ConversionStep& step : trace.conversion) {
    json.BeginObject();
    json.Key("token");
    if (step.token) {
      WriteTokenText(json, *step.token);
    } else {
      json.Null();
    }
    json.Key("column");
    json.NumberOrNull(step.token ? std::optional(step.column) : std::nullopt);
    json.Key("action");
    json.String(RuleName(step.rule));
    json.Key("moves");
    json.BeginArray();
    for (const std::string& move : step.moves) json.String(move);
    json.EndArray();
    json.Key("stack");
    WriteTexts(json, step.stack);
    json.Key("output");
    json.BeginArray();
    // The output only grows from step to step: the part the last step wrote is copied.
    const std::size_t count = std::min<std::size_t>(step.outputCount, trace.converted.count);
    if (count < previousCount) {
      previousText.clear();
      previousCount = 0;
    }
    json.RepeatElements(previousText);
    const std::size_t start = json.Written();
    for (std::size_t i = previousCount; i < count; ++i)
      WriteTokenText(json, trace.converted.items[i]);
    previousText += json.Since(start);
    previousCount = count;
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
}

void WriteEvaluation(JsonWriter& json, const ExpressionTrace& trace) {
  json.BeginArray();
  std::string value;
  for (const EvaluationStep& step : trace.evaluation) {
    json.BeginObject();
    json.Key("token");
    WriteTokenText(json, step.token);
    json.Key("stack");
    json.BeginArray();
    for (const r6::Real6& entry : step.stack) {
      value.clear();
      r6::AppendScientific(value, r6::MakeDecimalDigits(entry), kValueWidth);
      json.String(value);
    }
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
}

// The error member: the code when there is one, the message (UTF-8), the column when known, and
// the hint when there is one.
void WriteError(JsonWriter& json, std::optional<int> code, std::string_view message,
                std::optional<std::size_t> column,
                const std::optional<std::string>& hint = std::nullopt) {
  json.Key("error");
  json.BeginObject();
  json.Key("code");
  json.NumberOrNull(code);
  json.Key("message");
  json.String(message);
  json.Key("column");
  json.NumberOrNull(column);
  if (hint) {
    json.Key("hint");
    json.String(*hint);
  }
  json.EndObject();
}

}  // namespace

// ---- Recorders -----------------------------------------------------------------------------

void TraceRecorder::ScanDone(const CompiledExpression& compiled) {
  trace_.tokens = compiled.tokens;
  trace_.columns.clear();
  for (std::size_t i = 0; i < compiled.tokens.count; ++i)
    trace_.columns.push_back(compiled.places.tokenStarts[i] + 1);
  trace_.error = compiled.error;
  trace_.stopPosition = compiled.places.stopPosition;
  trace_.conversion.reserve(compiled.tokens.count + 1);  // a step per token, and the end
}

void TraceRecorder::Output(const Token&) {
  moves_.push_back("output");
}
void TraceRecorder::Push(const Token&) {
  moves_.push_back("push");
}
void TraceRecorder::Pop(const Token& token) {
  moves_.push_back("pop " + TokenShown(token));
}
void TraceRecorder::Discard(const Token&) {
  moves_.push_back(std::string("discard ( )"));
}

void TraceRecorder::StepDone(std::size_t index, ConversionRule rule, const OperatorStack& stack,
                             const TokenList& output) {
  ConversionStep step;
  if (index < trace_.tokens.count) {
    step.token = trace_.tokens.items[index];
    if (index < trace_.columns.size()) step.column = trace_.columns[index];
  }
  step.rule = rule;
  step.moves = std::move(moves_);
  moves_.clear();
  for (const OperatorNode& node : stack.Waiting()) step.stack.push_back(node.token);
  step.outputCount = output.count;
  if (keepOutputs_) step.output = TokensOf(output);
  trace_.conversion.push_back(std::move(step));
  if (rule == ConversionRule::crEnd) trace_.converted = output;
}

void EvaluationRecorder::StepDone(std::size_t index, const ValueStackView& stack) {
  if (trace_.evaluation.empty()) trace_.evaluation.reserve(trace_.polish.count);
  trace_.evaluation.push_back({trace_.polish.items[index], stack.Values()});
}

std::string ShownTokenText(const Token& token) {
  return TokenShown(token);
}

std::string_view RuleName(ConversionRule rule) {
  switch (rule) {
    case ConversionRule::crOutput:
      return "output";
    case ConversionRule::crPushed:
      return "pushed";
    case ConversionRule::crPoppedByPriority:
      return "popped-by-priority";
    case ConversionRule::crPrefixWaiting:
      return "prefix-waiting";
    case ConversionRule::crParenthesisOpened:
      return "parenthesis-opened";
    case ConversionRule::crParenthesisClosed:
      return "parenthesis-closed";
    case ConversionRule::crEnd:
      return "end";
  }
  return "end";
}

std::optional<std::size_t> ErrorColumn(const ExpressionTrace& trace) {
  if (!trace.error || *trace.error == ErrorCode::ecEmptyExpression) return std::nullopt;
  return trace.stopPosition + 1;
}

std::optional<std::size_t> FaultStep(const ExpressionTrace& trace) {
  if (trace.result.fault == EvalFault::efNone || trace.evaluation.size() >= trace.polish.count)
    return std::nullopt;
  return trace.evaluation.size() + 1;
}

std::string FormatTraceText(const ExpressionTrace& trace) {
  constexpr std::string_view kTextHeading = "expression  ";
  std::string out = std::string(kTextHeading) + Shown(trace.text) + "\n";
  if (trace.refusal) {
    out += "error       " + *trace.refusal + "\n";
    if (trace.tokens.count > 0) AppendTokens(trace, out);
    return out;
  }
  if (trace.error) {
    if (const std::optional<std::size_t> column = ErrorColumn(trace))
      out += std::string(kTextHeading.size() + *column - 1, ' ') + "^\n";
    out += "error       " + Shown(ErrorText(trace)) + " (" +
           std::to_string(static_cast<int>(*trace.error)) + ")\n";
    if (const std::optional<std::string> hint = HintOf(trace)) out += "hint        " + *hint + "\n";
    if (trace.tokens.count > 0) AppendTokens(trace, out);
    return out;
  }
  AppendTokens(trace, out);
  AppendConversion(trace, out);
  AppendEvaluation(trace, out);
  return out;
}

namespace {

// About the bytes of a trace's JSON, a little more rather than less, so that the string is
// allocated once: a token's entry is under 80 bytes, a text in a list under 12, a value 20.
std::size_t JsonBytesAbout(const ExpressionTrace& trace) {
  std::size_t bytes = 512 + 80 * (trace.tokens.count + trace.converted.count + trace.polish.count);
  for (const ConversionStep& step : trace.conversion)
    bytes += 80 + 16 * step.moves.size() + 12 * (step.stack.size() + step.output.size());
  for (const EvaluationStep& step : trace.evaluation) bytes += 32 + 20 * step.stack.size();
  return bytes;
}

}  // namespace

std::string FormatTraceJson(const ExpressionTrace& trace) {
  std::string out;
  out.reserve(JsonBytesAbout(trace));
  JsonWriter json(out);
  json.BeginObject();
  json.Key("expression");
  json.PageText(trace.text);
  json.Key("tokens");
  WriteTokenList(json, trace);
  if (trace.refusal) {
    WriteError(json, std::nullopt, *trace.refusal, std::nullopt);
  } else if (trace.error) {
    WriteError(json, static_cast<int>(*trace.error), JsonText(ErrorText(trace)), ErrorColumn(trace),
               HintOf(trace));
  } else {
    json.Key("conversion");
    WriteConversion(json, trace);
    json.Key("polish");
    WritePolishForm(json, trace.converted);
    json.Key("substituted");
    WritePolishForm(json, trace.polish);
    if (!trace.listing.empty()) {
      json.Key("listing");
      json.BeginArray();
      for (const std::string& line : trace.listing) json.String(line);
      json.EndArray();
    }
    json.Key("x");
    json.String(ValueText(trace.x));
    json.Key("y");
    json.String(ValueText(trace.y));
    json.Key("evaluation");
    WriteEvaluation(json, trace);
    if (trace.result.fault == EvalFault::efNone) {
      json.Key("value");
      json.String(ValueText(trace.result.value));
    } else {
      const std::optional<std::size_t> step = FaultStep(trace);
      json.Key("fault");
      json.BeginObject();
      json.Key("message");
      json.String(JsonText(FaultMessage(trace)));
      json.Key("step");
      json.NumberOrNull(step);
      json.Key("token");
      if (step) {
        WriteTokenText(json, trace.polish.items[*step - 1]);
      } else {
        json.Null();
      }
      json.EndObject();
    }
    if (trace.tabulation) {
      const TabulationSummary& tabulation = *trace.tabulation;
      json.Key("tabulation");
      json.BeginObject();
      json.Key("points");
      json.Number(tabulation.points);
      json.Key("followed");
      json.Number(tabulation.points - 1);
      json.Key("written");
      if (tabulation.workFile.empty()) {
        json.Null();
      } else {
        json.String(tabulation.workFile);
      }
      json.EndObject();
    }
  }
  json.EndObject();
  json.Finish();
  return out;
}

std::string FormatTraceHtml(const ExpressionTrace& trace) {
  return con::FormatTracePage("exprcalc", FormatTraceJson(trace));
}

std::string FormatRefusalJson(std::string_view message) {
  std::string out;
  JsonWriter json(out);
  json.BeginObject();
  json.Key("expression");
  json.Null();
  json.Key("tokens");
  json.BeginArray();
  json.EndArray();
  WriteError(json, std::nullopt, message, std::nullopt);
  json.EndObject();
  json.Finish();
  return out;
}

}  // namespace calc
