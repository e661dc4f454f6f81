// Conversion of an accepted token list to Polish form by operator priorities with an operator
// stack. The priorities and the prefix operators are those of kOpCodes. The stack is a fixed array
// whose place 0 is the bottom marker of priority 0, so nothing is allocated and no pop ever goes
// below the marker.
#include "exprcalc/convert.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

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
  // The waiting nodes, bottom to top.
  std::span<const OperatorNode> Waiting() const { return {nodes_.data() + 1, top_}; }

 private:
  std::array<OperatorNode, kMaxTokens + 1> nodes_{};
  std::size_t top_ = 0;
};

// The plain conversion watches nothing: its calls compile to nothing.
struct NoWatch {
  void Output(const Token&) {}
  void Push(const Token&) {}
  void Pop(const Token&) {}
  void Discard(const Token&) {}
  void StepDone(std::size_t, const OperatorStack&, const TokenList&) {}
};

// The traced conversion tells the observer, the stack as its tokens.
struct ObserverWatch {
  ConversionObserver& observer;

  void Output(const Token& token) { observer.Output(token); }
  void Push(const Token& token) { observer.Push(token); }
  void Pop(const Token& token) { observer.Pop(token); }
  void Discard(const Token& token) { observer.Discard(token); }
  void StepDone(std::size_t index, const OperatorStack& stack, const TokenList& output) {
    std::vector<Token> waiting;
    for (const OperatorNode& node : stack.Waiting()) waiting.push_back(node.token);
    observer.StepDone(index, waiting, output);
  }
};

void AppendOutput(TokenList& out, const Token& token) {
  if (out.count < kMaxTokens) out.items[out.count++] = token;
}

template <typename Watch>
void PopToOutput(OperatorStack& stack, TokenList& out, Watch& watch) {
  const Token token = stack.Pop().token;
  watch.Pop(token);
  AppendOutput(out, token);
}

// An operator or function pops every waiting operator of its priority or above to the output,
// then waits itself. A prefix operator (the unary minus, a function) stands before its operand
// and pops nothing: popping there would put the unary minus of -SIN(X) before SIN's operand.
template <typename Watch>
void ConvertOperator(const Token& token, OperatorStack& stack, TokenList& out, Watch& watch) {
  const OpCodeInfo& info = InfoOf(token.op);
  if (!info.prefix) {
    while (stack.AboveMarker() && stack.Top().priority >= info.priority) {
      PopToOutput(stack, out, watch);
    }
  }
  stack.Push(token, info.priority);
  watch.Push(token);
}

// A close pops up to and including the matching open; the parentheses do not reach the output.
template <typename Watch>
void ConvertClose(OperatorStack& stack, TokenList& out, Watch& watch) {
  while (stack.AboveMarker()) {
    if (stack.Top().token.op == OpCode::opOpen) {
      watch.Discard(stack.Pop().token);
      break;
    }
    PopToOutput(stack, out, watch);
  }
}

template <typename Watch>
TokenList Convert(const TokenList& tokens, Watch watch) {
  TokenList out;
  OperatorStack stack;
  const std::size_t count = tokens.count < kMaxTokens ? tokens.count : kMaxTokens;
  for (std::size_t i = 0; i < count; ++i) {
    const Token& token = tokens.items[i];
    switch (token.kind) {
      case TokenKind::tkNumber:
      case TokenKind::tkName:
        watch.Output(token);
        AppendOutput(out, token);
        break;
      case TokenKind::tkOperator:
        ConvertOperator(token, stack, out, watch);
        break;
      case TokenKind::tkParen:
        if (token.op == OpCode::opOpen) {
          stack.Push(token, InfoOf(OpCode::opOpen).priority);
          watch.Push(token);
        } else {
          ConvertClose(stack, out, watch);
        }
        break;
    }
    watch.StepDone(i, stack, out);
  }
  while (stack.AboveMarker()) {
    if (stack.Top().token.kind == TokenKind::tkParen) {
      watch.Discard(stack.Pop().token);
    } else {
      PopToOutput(stack, out, watch);
    }
  }
  watch.StepDone(count, stack, out);
  return out;
}

}  // namespace

TokenList BuildPolishForm(const TokenList& tokens) {
  return Convert(tokens, NoWatch{});
}

TokenList BuildPolishForm(const TokenList& tokens, ConversionObserver& observer) {
  return Convert(tokens, ObserverWatch{observer});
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
