// Conversion of an accepted token list to Polish form by operator priorities with an operator
// stack. The priorities and the prefix operators are those of kOpCodes. The stack is a fixed array
// whose place 0 is the bottom marker of priority 0, so nothing is allocated and no pop ever goes
// below the marker.
#include "exprcalc/convert.h"

#include <array>
#include <cstdint>

#include "exprcalc/names.h"
#include "exprcalc/parameters.h"

namespace calc {

namespace {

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

// An operator or function pops every waiting operator of its priority or above to the output,
// then waits itself. A prefix operator (the unary minus, a function) stands before its operand
// and pops nothing: popping there would put the unary minus of -SIN(X) before SIN's operand.
void ConvertOperator(const Token& token, OperatorStack& stack, TokenList& out) {
  const OpCodeInfo& info = InfoOf(token.op);
  if (!info.prefix) {
    while (stack.AboveMarker() && stack.Top().priority >= info.priority) {
      AppendOutput(out, stack.Pop().token);
    }
  }
  stack.Push(token, info.priority);
}

// A close pops up to and including the matching open; the parentheses do not reach the output.
void ConvertClose(OperatorStack& stack, TokenList& out) {
  while (stack.AboveMarker()) {
    const OperatorNode node = stack.Pop();
    if (node.token.op == OpCode::opOpen) break;
    AppendOutput(out, node.token);
  }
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
      case TokenKind::tkOperator:
        ConvertOperator(token, stack, out);
        break;
      case TokenKind::tkParen:
        if (token.op == OpCode::opOpen) {
          stack.Push(token, InfoOf(OpCode::opOpen).priority);
        } else {
          ConvertClose(stack, out);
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
