// Recording and printing the trace of an expression.
#include "exprcalc/trace.h"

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

nlohmann::ordered_json JsonTokenText(const Token& token) {
  return JsonText(TokenShown(token));
}

// A token as the JSON lists show it: its text, its kind, its column when known and, for a
// number, its value.
nlohmann::ordered_json JsonToken(const Token& token, std::optional<std::size_t> column) {
  nlohmann::ordered_json entry{{"text", JsonTokenText(token)}, {"kind", KindWord(token)}};
  if (column) entry["column"] = *column;
  if (token.kind == TokenKind::tkNumber) entry["value"] = ValueText(token.value);
  return entry;
}

nlohmann::ordered_json JsonTokenList(const ExpressionTrace& trace) {
  nlohmann::ordered_json tokens = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < trace.tokens.count; ++i) {
    tokens.push_back(JsonToken(trace.tokens.items[i], trace.columns.at(i)));
  }
  return tokens;
}

nlohmann::ordered_json JsonPolishForm(const TokenList& polish) {
  nlohmann::ordered_json tokens = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < polish.count; ++i)
    tokens.push_back(JsonToken(polish.items[i], std::nullopt));
  return tokens;
}

nlohmann::ordered_json JsonTexts(const std::vector<Token>& tokens) {
  nlohmann::ordered_json texts = nlohmann::ordered_json::array();
  for (const Token& token : tokens) texts.push_back(JsonTokenText(token));
  return texts;
}

// The steps are built by moving each member in: an initializer list would copy every array.
nlohmann::ordered_json JsonConversion(const ExpressionTrace& trace) {
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();
  for (const ConversionStep& step : trace.conversion) {
    nlohmann::ordered_json moves = nlohmann::ordered_json::array();
    for (const std::string& move : step.moves) moves.push_back(move);
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["token"] = step.token ? JsonTokenText(*step.token) : nlohmann::ordered_json();
    entry["column"] = step.token ? nlohmann::ordered_json(step.column) : nlohmann::ordered_json();
    entry["action"] = RuleName(step.rule);
    entry["moves"] = std::move(moves);
    entry["stack"] = JsonTexts(step.stack);
    entry["output"] = JsonTexts(step.output);
    steps.push_back(std::move(entry));
  }
  return steps;
}

nlohmann::ordered_json JsonEvaluation(const ExpressionTrace& trace) {
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();
  for (const EvaluationStep& step : trace.evaluation) {
    nlohmann::ordered_json stack = nlohmann::ordered_json::array();
    for (const r6::Real6& value : step.stack) stack.push_back(ValueText(value));
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["token"] = JsonTokenText(step.token);
    entry["stack"] = std::move(stack);
    steps.push_back(std::move(entry));
  }
  return steps;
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
  step.output = TokensOf(output);
  trace_.conversion.push_back(std::move(step));
  if (rule == ConversionRule::crEnd) trace_.converted = output;
}

void EvaluationRecorder::StepDone(std::size_t index, const ValueStackView& stack) {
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

nlohmann::ordered_json JsonError(std::optional<int> code, std::string message,
                                 std::optional<std::size_t> column) {
  return {{"code", code ? nlohmann::ordered_json(*code) : nlohmann::ordered_json()},
          {"message", std::move(message)},
          {"column", column ? nlohmann::ordered_json(*column) : nlohmann::ordered_json()}};
}

}  // namespace

std::string FormatTraceJson(const ExpressionTrace& trace) {
  nlohmann::ordered_json json{{"expression", JsonText(trace.text)},
                              {"tokens", JsonTokenList(trace)}};
  if (trace.refusal) {
    json["error"] = JsonError(std::nullopt, *trace.refusal, std::nullopt);
    return json.dump() + "\n";
  }
  if (trace.error) {
    json["error"] =
        JsonError(static_cast<int>(*trace.error), JsonText(ErrorText(trace)), ErrorColumn(trace));
    if (const std::optional<std::string> hint = HintOf(trace)) json["error"]["hint"] = *hint;
    return json.dump() + "\n";
  }
  json["conversion"] = JsonConversion(trace);
  json["polish"] = JsonPolishForm(trace.converted);
  json["substituted"] = JsonPolishForm(trace.polish);
  if (!trace.listing.empty()) json["listing"] = trace.listing;
  json["x"] = ValueText(trace.x);
  json["y"] = ValueText(trace.y);
  json["evaluation"] = JsonEvaluation(trace);
  if (trace.result.fault == EvalFault::efNone) {
    json["value"] = ValueText(trace.result.value);
  } else {
    const std::optional<std::size_t> step = FaultStep(trace);
    json["fault"] = {
        {"message", JsonText(FaultMessage(trace))},
        {"step", step ? nlohmann::ordered_json(*step) : nlohmann::ordered_json()},
        {"token", step ? JsonTokenText(trace.polish.items[*step - 1]) : nlohmann::ordered_json()}};
  }
  if (trace.tabulation) {
    const TabulationSummary& tabulation = *trace.tabulation;
    json["tabulation"] = {
        {"points", tabulation.points},
        {"followed", tabulation.points - 1},
        {"written", tabulation.workFile.empty() ? nlohmann::ordered_json()
                                                : nlohmann::ordered_json(tabulation.workFile)}};
  }
  return json.dump() + "\n";
}

std::string FormatTraceHtml(const ExpressionTrace& trace) {
  return con::FormatTracePage("exprcalc", FormatTraceJson(trace));
}

std::string FormatRefusalJson(std::string_view message) {
  const nlohmann::ordered_json json{
      {"expression", nullptr},
      {"tokens", nlohmann::ordered_json::array()},
      {"error", JsonError(std::nullopt, std::string(message), std::nullopt)}};
  return json.dump() + "\n";
}

}  // namespace calc
