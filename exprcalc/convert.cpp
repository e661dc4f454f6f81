// Conversion of an accepted token list to Polish form by operator priorities with an operator
// stack. The stack is a fixed array whose place 0 is the bottom marker of priority 0, so nothing
// is allocated and no pop ever goes below the marker.
#include <array>
#include <cstdint>

#include "exprcalc/convert.h"

namespace calc {

namespace {

// Priority of an operator text: "+" "-" 2, "*" "/" 3, "^" 4, "~" and every function name 5,
// anything else 1 (which is also the priority of a pushed "(").
std::uint8_t OperatorPriority(std::string_view text) {
  if (text.size() > 1) return 5;
  if (text.empty()) return 1;
  switch (text[0]) {
    case '+':
    case '-':
      return 2;
    case '*':
    case '/':
      return 3;
    case '^':
      return 4;
    case '~':
      return 5;
    default:
      return 1;
  }
}

// The unary minus and the functions stand before their operand: they wait for it and never pop
// what is below them. (Popping there would put the unary minus of -SIN(X) before SIN's operand.)
bool IsPrefixOperator(const Token& token) {
  const std::string_view text = token.text.view();
  return text == "~" || text.size() > 1;
}

struct OperatorNode {
  Token token;
  std::uint8_t priority = 0;
};

// The operator stack: nodes 1..top above the bottom marker at 0. Every push takes a token of the
// input, so kMaxTokens + 1 places are always enough.
class OperatorStack {
 public:
  bool AboveMarker() const { return top_ > 0; }
  const OperatorNode& Top() const { return nodes_[top_]; }
  void Push(const Token& token, std::uint8_t priority) { nodes_[++top_] = {token, priority}; }
  OperatorNode Pop() { return nodes_[top_ > 0 ? top_-- : 0]; }

 private:
  std::array<OperatorNode, kMaxTokens + 1> nodes_{};
  std::size_t top_ = 0;
};

void AppendOutput(TokenList& out, const Token& token) {
  if (out.count < kMaxTokens) out.items[out.count++] = token;
}

}  // namespace

TokenList BuildPolishForm(const TokenList& tokens) {
  TokenList out;
  OperatorStack stack;
  const std::size_t count = tokens.count < kMaxTokens ? tokens.count : kMaxTokens;
  for (std::size_t i = 0; i < count; ++i) {
    const Token& token = tokens.items[i];
    switch (token.kind) {
      case TokenKind::tkNumber:
      case TokenKind::tkName:
        AppendOutput(out, token);
        break;
      case TokenKind::tkOperator: {
        const std::uint8_t priority = OperatorPriority(token.text.view());
        if (!IsPrefixOperator(token)) {
          while (stack.AboveMarker() && stack.Top().priority >= priority) {
            AppendOutput(out, stack.Pop().token);
          }
        }
        stack.Push(token, priority);
        break;
      }
      case TokenKind::tkParen:
        if (token.text.view() == "(") {
          stack.Push(token, 1);
        } else {
          // Up to and including the matching "("; the parentheses do not reach the output.
          while (stack.AboveMarker()) {
            const OperatorNode node = stack.Pop();
            if (node.token.kind == TokenKind::tkParen) break;
            AppendOutput(out, node.token);
          }
        }
        break;
    }
  }
  while (stack.AboveMarker()) {
    const OperatorNode node = stack.Pop();
    if (node.token.kind != TokenKind::tkParen) AppendOutput(out, node.token);
  }
  return out;
}

void ConvertToPolish(const TokenList& tokens, Formula& formula) {
  formula.polish = BuildPolishForm(tokens);
  CollectNames(formula);
  if (formula.vars.nameCount > formula.vars.independentCount) {
    AskParameterValues(formula.vars);
    SubstituteParameters(formula);
  }
}

}  // namespace calc
