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
#include <type_traits>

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
// always enough, and nothing is allocated. The places above the top are left as they are (a
// conversion runs per expression, and clearing them all would cost more than the conversion).
class OperatorStack {
 public:
  OperatorStack() { places_[0].node = OperatorNode{}; }

  bool AboveMarker() const { return top_ > 0; }
  const OperatorNode& Top() const { return places_[top_].node; }
  void Push(const Token& token, std::uint8_t priority) {
    places_[++top_].node = OperatorNode{token, priority};
  }
  OperatorNode Pop() { return places_[top_ > 0 ? top_-- : 0].node; }

 private:
  // A place holds a node once one is put there (a node is trivially copied into it).
  union Place {
    Place() {}
    OperatorNode node;
  };
  static_assert(std::is_trivially_copyable_v<OperatorNode>);

 public:
  // The waiting nodes, bottom to top, for a range-for.
  class WaitingNodes {
   public:
    class Iterator {
     public:
      explicit Iterator(const Place* place) : place_(place) {}
      const OperatorNode& operator*() const { return place_->node; }
      Iterator& operator++() {
        ++place_;
        return *this;
      }
      bool operator!=(const Iterator& other) const { return place_ != other.place_; }

     private:
      const Place* place_;
    };
    WaitingNodes(const Place* first, std::size_t count) : first_(first), count_(count) {}
    Iterator begin() const { return Iterator(first_); }
    Iterator end() const { return Iterator(first_ + count_); }
    std::size_t size() const { return count_; }

   private:
    const Place* first_;
    std::size_t count_;
  };
  WaitingNodes Waiting() const { return {places_.data() + 1, top_}; }

 private:
  std::array<Place, kMaxTokens + 1> places_;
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

// The Polish form of `tokens` into `out` (another list; its tokens from its count on are never
// read), telling `watch` every move and step.
template <typename Watch>
void BuildPolishForm(const TokenList& tokens, Watch& watch, TokenList& out) {
  out.count = 0;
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
}

template <typename Watch>
TokenList BuildPolishForm(const TokenList& tokens, Watch& watch) {
  TokenList out;
  BuildPolishForm(tokens, watch, out);
  return out;
}

// The Polish form of `tokens`, watching nothing (no names collected, nothing asked).
TokenList BuildPolishForm(const TokenList& tokens);

}  // namespace calc
