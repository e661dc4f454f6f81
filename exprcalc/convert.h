// Conversion of an accepted token list to Polish form by operator priorities with an operator
// stack, as a template over a watch: the plain conversion (convert.cpp) passes NoConversionWatch,
// whose calls compile to nothing, and the trace passes a watch that records every move and step.
// The priorities and the prefix operators are those of kOpCodes.
//
// A watch has these calls, made in the order of the moves: Output(token) when an operand goes to
// the output, Push(token) when an operator, a function or "(" waits, Pop(token) when a waiting one
// goes to the output, Discard(token) when a "(" leaves the stack, not for the output; then
// StepDone(index, rule, stack, output) when token `index` of the list is done, or the end when
// `index` is the count (the waiting ones left go out), with the rule the step followed, the
// operator stack and the output so far.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "exprcalc/token.h"

namespace calc {

// The rule one step of the conversion followed.
enum class ConversionRule : std::uint8_t {
  crOutput,             // an operand goes straight to the output
  crPushed,             // an operator finds no waiting one of its priority or above, and waits
  crPoppedByPriority,   // the waiting ones of its priority or above go out first, then it waits
  crPrefixWaiting,      // a prefix operator (the unary minus, a function) waits, popping nothing
  crParenthesisOpened,  // "(" waits
  crParenthesisClosed,  // ")" sends out the ones above its "(", and both are dropped
  crEnd,                // the end of the list: the waiting ones go out
};

struct OperatorNode {
  Token token;
  std::uint8_t priority = 0;
};

// The operator stack: nodes 1..top above the bottom marker of priority 0 at place 0, so no pop
// ever goes below the marker. Every push takes a token of the input, so kMaxTokens + 1 places are
// always enough, and nothing is allocated.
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

// The plain conversion watches nothing.
struct NoConversionWatch {
  void Output(const Token&) {}
  void Push(const Token&) {}
  void Pop(const Token&) {}
  void Discard(const Token&) {}
  void StepDone(std::size_t, ConversionRule, const OperatorStack&, const TokenList&) {}
};

namespace conversion {

inline void AppendOutput(TokenList& out, const Token& token) {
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
ConversionRule ConvertOperator(const Token& token, OperatorStack& stack, TokenList& out,
                               Watch& watch) {
  const OpCodeInfo& info = InfoOf(token.op);
  ConversionRule rule = info.prefix ? ConversionRule::crPrefixWaiting : ConversionRule::crPushed;
  if (!info.prefix) {
    while (stack.AboveMarker() && stack.Top().priority >= info.priority) {
      PopToOutput(stack, out, watch);
      rule = ConversionRule::crPoppedByPriority;
    }
  }
  stack.Push(token, info.priority);
  watch.Push(token);
  return rule;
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

}  // namespace conversion

// The Polish form of `tokens`, telling `watch` every move and step.
template <typename Watch>
TokenList BuildPolishForm(const TokenList& tokens, Watch& watch) {
  TokenList out;
  OperatorStack stack;
  const std::size_t count = tokens.count < kMaxTokens ? tokens.count : kMaxTokens;
  for (std::size_t i = 0; i < count; ++i) {
    const Token& token = tokens.items[i];
    ConversionRule rule = ConversionRule::crOutput;
    switch (token.kind) {
      case TokenKind::tkNumber:
      case TokenKind::tkName:
        watch.Output(token);
        conversion::AppendOutput(out, token);
        break;
      case TokenKind::tkOperator:
        rule = conversion::ConvertOperator(token, stack, out, watch);
        break;
      case TokenKind::tkParen:
        if (token.op == OpCode::opOpen) {
          stack.Push(token, InfoOf(OpCode::opOpen).priority);
          watch.Push(token);
          rule = ConversionRule::crParenthesisOpened;
        } else {
          conversion::ConvertClose(stack, out, watch);
          rule = ConversionRule::crParenthesisClosed;
        }
        break;
    }
    watch.StepDone(i, rule, stack, out);
  }
  while (stack.AboveMarker()) {
    if (stack.Top().token.kind == TokenKind::tkParen) {
      watch.Discard(stack.Pop().token);
    } else {
      conversion::PopToOutput(stack, out, watch);
    }
  }
  watch.StepDone(count, ConversionRule::crEnd, stack, out);
  return out;
}

// The Polish form of `tokens`, watching nothing (no names collected, nothing asked).
TokenList BuildPolishForm(const TokenList& tokens);

}  // namespace calc
