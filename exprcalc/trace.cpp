// Recording and printing the trace of an expression.
#include "exprcalc/trace.h"

#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

#include "console/codepage.h"
#include "console/trace_text.h"
#include "exprcalc/listing.h"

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

// A token as the listings show it: a number in the fixed form with 2 decimals (here without its
// leading blanks), any other token by its text.
// The texts are kept by value: the conversion's rows show each number once per step after it, and
// formatting it anew each time would be most of the cost of a long trace.
std::string TokenShown(const Token& token) {
  if (token.kind != TokenKind::tkNumber) return std::string(token.text.view());
  static std::map<std::tuple<std::uint64_t, std::int32_t, bool>, std::string> shown;
  const auto key = std::tuple(token.value.significand, token.value.exponent, token.value.negative);
  auto found = shown.find(key);
  if (found == shown.end()) {
    const std::string text = r6::FormatFixed(token.value, 5, 2);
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
  std::string line = PolishLine(polish);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return Shown(line);
}

std::string ActionText(const ConversionStep& step) {
  return con::JoinedTexts(
      step.actions, [](const std::string& action) { return action; }, ", ");
}

std::string FaultLine(const ExpressionTrace& trace) {
  std::string line = Shown(FaultText(trace.result.fault));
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
  std::vector<std::vector<std::string>> rows{{"step", "token", "action", "stack", "output"}};
  for (std::size_t i = 0; i < trace.conversion.size(); ++i) {
    const ConversionStep& step = trace.conversion[i];
    rows.push_back({std::to_string(i + 1),
                    step.token ? TokenShown(*step.token) : std::string(kEndWord), ActionText(step),
                    con::JoinedTexts(step.stack, TokenShown),
                    con::JoinedTexts(step.output, TokenShown)});
  }
  out += "\nconversion\n" + con::AlignColumns(rows);
  out += "\nPolish form\n" + con::AlignColumns({{"converted", PolishShown(trace.converted)},
                                                {"substituted", PolishShown(trace.polish)}});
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
}

// ---- JSON --------------------------------------------------------------------------------

nlohmann::ordered_json JsonTokenText(const Token& token) {
  return JsonText(TokenShown(token));
}

nlohmann::ordered_json JsonTokenList(const ExpressionTrace& trace) {
  nlohmann::ordered_json tokens = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < trace.tokens.count; ++i) {
    const Token& token = trace.tokens.items[i];
    nlohmann::ordered_json entry{{"text", JsonTokenText(token)}, {"kind", KindWord(token)}};
    if (token.kind == TokenKind::tkNumber) entry["value"] = ValueText(token.value);
    tokens.push_back(entry);
  }
  return tokens;
}

// The steps are built by moving each member in: an initializer list would copy every array. The
// stack and the output are the blank-separated texts the text form shows (no calculator token
// holds a blank, and all are ASCII): as arrays, a long trace's rows would take a hundred times
// more allocations.
nlohmann::ordered_json JsonConversion(const ExpressionTrace& trace) {
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();
  for (const ConversionStep& step : trace.conversion) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["token"] = step.token ? JsonTokenText(*step.token) : nlohmann::ordered_json();
    entry["action"] = ActionText(step);
    entry["stack"] = con::JoinedTexts(step.stack, TokenShown);
    entry["output"] = con::JoinedTexts(step.output, TokenShown);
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

void ConversionRecorder::Output(const Token&) {
  actions_.push_back("output");
}
void ConversionRecorder::Push(const Token&) {
  actions_.push_back("push");
}
void ConversionRecorder::Pop(const Token& token) {
  actions_.push_back("pop " + TokenShown(token));
}
void ConversionRecorder::Discard(const Token&) {
  actions_.push_back(std::string("discard ( )"));
}

void ConversionRecorder::StepDone(std::size_t index, std::span<const Token> stack,
                                  const TokenList& output) {
  ConversionStep step;
  if (index < tokens_.count) step.token = tokens_.items[index];
  step.actions = std::move(actions_);
  actions_.clear();
  step.stack.assign(stack.begin(), stack.end());
  step.output = TokensOf(output);
  steps_.push_back(std::move(step));
}

void EvaluationRecorder::StepDone(std::size_t index, std::span<const r6::Real6> stack) {
  steps_.push_back({polish_.items[index], {stack.begin(), stack.end()}});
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
  if (trace.error) {
    if (const std::optional<std::size_t> column = ErrorColumn(trace))
      out += std::string(kTextHeading.size() + *column - 1, ' ') + "^\n";
    out += "error       " + Shown(ErrorMessage(*trace.error)) + " (" +
           std::to_string(static_cast<int>(*trace.error)) + ")\n";
    if (trace.tokens.count > 0) AppendTokens(trace, out);
    return out;
  }
  AppendTokens(trace, out);
  AppendConversion(trace, out);
  AppendEvaluation(trace, out);
  return out;
}

std::string FormatTraceJson(const ExpressionTrace& trace) {
  nlohmann::ordered_json json{{"expression", JsonText(trace.text)},
                              {"tokens", JsonTokenList(trace)}};
  if (trace.error) {
    const std::optional<std::size_t> column = ErrorColumn(trace);
    json["error"] = {
        {"code", static_cast<int>(*trace.error)},
        {"message", JsonText(ErrorMessage(*trace.error))},
        {"column", column ? nlohmann::ordered_json(*column) : nlohmann::ordered_json()}};
    return json.dump() + "\n";
  }
  json["conversion"] = JsonConversion(trace);
  json["polish"] = {{"converted", PolishShown(trace.converted)},
                    {"substituted", PolishShown(trace.polish)}};
  json["x"] = ValueText(trace.x);
  json["y"] = ValueText(trace.y);
  json["evaluation"] = JsonEvaluation(trace);
  if (trace.result.fault == EvalFault::efNone) {
    json["value"] = ValueText(trace.result.value);
  } else {
    const std::optional<std::size_t> step = FaultStep(trace);
    json["fault"] = {
        {"message", JsonText(FaultText(trace.result.fault))},
        {"step", step ? nlohmann::ordered_json(*step) : nlohmann::ordered_json()},
        {"token", step ? JsonTokenText(trace.polish.items[*step - 1]) : nlohmann::ordered_json()}};
  }
  return json.dump() + "\n";
}

}  // namespace calc
