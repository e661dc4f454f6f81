// The evaluator's walk over a Polish form, as a template over a watch: the plain evaluation
// (evaluate.cpp) passes NoEvaluationWatch, whose call compiles to nothing, and the trace passes a
// watch that records the value stack after every step.
//
// A watch has one call: StepDone(index, stack) when Polish token `index` is done, `stack` the
// values then on the stack (a ValueStackView). A fault is raised by the token after the last step
// told, or, when every token was told, by the end (not exactly one value left).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exprcalc/evaluate.h"

namespace calc {

namespace evaluation {

inline EvalFault FaultOf(r6::Status status) {
  switch (status) {
    case r6::Status::rsOk:
      return EvalFault::efNone;
    case r6::Status::rsDivisionByZero:
      return EvalFault::efDivisionByZero;
    case r6::Status::rsOverflow:
      return EvalFault::efOverflow;
    case r6::Status::rsLogDomain:
      return EvalFault::efLogDomain;
    case r6::Status::rsSqrtDomain:
      return EvalFault::efSqrtDomain;
    case r6::Status::rsIntRange:
      return EvalFault::efIntRange;
  }
  return EvalFault::efBadPolishForm;
}

// One place of the value stack, its fields copied one by one: a Real6 copied whole is moved
// with overlapping stores that the next loads cannot forward from, which doubles the cost of a
// short formula. The places are left uninitialised.
struct StackSlot {
  std::uint64_t significand;
  std::int32_t exponent;
  std::uint32_t negative;
};

inline void Store(StackSlot& slot, const r6::Real6& value) {
  slot.significand = value.significand;
  slot.exponent = value.exponent;
  slot.negative = value.negative;
}

inline r6::Real6 Load(const StackSlot& slot) {
  r6::Real6 value;
  value.significand = slot.significand;
  value.exponent = slot.exponent;
  value.negative = slot.negative != 0;
  return value;
}

// a ^ b for a <= 0 (see Evaluate), apart from the hot path of a positive base.
EvalResult PowerOfBaseNotPositive(r6::Real6 a, r6::Real6 b);

}  // namespace evaluation

// The value stack as the walk holds it: places 1..depth-1 of `below` and the top apart.
// `below` is not const: the walk leaves its unused places uninitialised, and GCC takes a const
// pointer to them for a read of all of them.
struct ValueStackView {
  evaluation::StackSlot* below;
  std::size_t depth;
  const evaluation::StackSlot& top;

  // The values bottom to top.
  std::vector<r6::Real6> Values() const {
    std::vector<r6::Real6> values;
    values.reserve(depth);
    for (std::size_t k = 1; k < depth; ++k) values.push_back(evaluation::Load(below[k]));
    if (depth > 0) values.push_back(evaluation::Load(top));
    return values;
  }
};

// The plain evaluation watches nothing.
struct NoEvaluationWatch {
  void StepDone(std::size_t, const ValueStackView&) {}
};

// Evaluate, telling `watch` every step.
//
// The top of the stack is held in `top`; places 1..depth-1 hold the values below it, place 0
// only receives the unused `top` of the first push. One switch per token does the whole step: an
// operator that finds fewer values than its arity ends the walk (each case tests its own arity, a
// constant, rather than loading it from kOpCodes); an operation that cannot fail sets `top` and
// goes on, one that can leaves its Result for the one status test after the switch.
template <typename Watch>
EvalResult Evaluate(const Formula& formula, r6::Real6 x, r6::Real6 y, Watch& watch) {
  using evaluation::Load;
  using evaluation::Store;
  evaluation::StackSlot below[kMaxTokens + 1];
  evaluation::StackSlot top{};
  std::size_t depth = 0;
  const std::size_t count = formula.polish.count < kMaxTokens ? formula.polish.count : kMaxTokens;
  const EvalResult bad{{}, EvalFault::efBadPolishForm};

  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) watch.StepDone(i - 1, ValueStackView{below, depth, top});
    const Token& token = formula.polish.items[i];
    r6::Result r;
    switch (token.op) {
      case OpCode::opNumber:
        below[depth++] = top;
        Store(top, token.value);
        continue;
      case OpCode::opVarX:
        below[depth++] = top;
        Store(top, x);
        continue;
      case OpCode::opVarY:
        below[depth++] = top;
        Store(top, y);
        continue;
      case OpCode::opSub:
        if (depth < 2) return bad;
        // a - b is a + (-b) exactly, so both share the one inlined addition.
        Store(top, r6::Negate(Load(top)));
        [[fallthrough]];
      case OpCode::opAdd:
        if (depth < 2) return bad;
        r = r6::Add(Load(below[--depth]), Load(top));
        break;
      case OpCode::opMul:
        if (depth < 2) return bad;
        r = r6::Mul(Load(below[--depth]), Load(top));
        break;
      case OpCode::opDiv:
        if (depth < 2) return bad;
        r = r6::Div(Load(below[--depth]), Load(top));
        break;
      case OpCode::opPow: {
        if (depth < 2) return bad;
        const r6::Real6 base = Load(below[--depth]);
        if (base.IsZero() || base.negative) [[unlikely]] {
          const EvalResult power = evaluation::PowerOfBaseNotPositive(base, Load(top));
          if (power.fault != EvalFault::efNone) return power;
          Store(top, power.value);
          continue;
        }
        r = r6::Power(base, Load(top));
        break;
      }
      case OpCode::opNegate:
        if (depth == 0) return bad;
        Store(top, r6::Negate(Load(top)));
        continue;
      case OpCode::opAbs:
        if (depth == 0) return bad;
        Store(top, r6::Abs(Load(top)));
        continue;
      case OpCode::opFrac:
        if (depth == 0) return bad;
        Store(top, r6::Frac(Load(top)));
        continue;
      case OpCode::opInt:
        if (depth == 0) return bad;
        Store(top, r6::Int(Load(top)));
        continue;
      case OpCode::opArcTan:
        if (depth == 0) return bad;
        r = r6::ArcTan(Load(top));
        break;
      case OpCode::opCos:
        if (depth == 0) return bad;
        r = r6::Cos(Load(top));
        break;
      case OpCode::opExp:
        if (depth == 0) return bad;
        r = r6::Exp(Load(top));
        break;
      case OpCode::opLn:
        if (depth == 0) return bad;
        r = r6::Ln(Load(top));
        break;
      case OpCode::opRound:
        if (depth == 0) return bad;
        r = r6::Round(Load(top));
        break;
      case OpCode::opSqr:
        if (depth == 0) return bad;
        r = r6::Mul(Load(top), Load(top));
        break;
      case OpCode::opSqrt:
        if (depth == 0) return bad;
        r = r6::Sqrt(Load(top));
        break;
      case OpCode::opSin:
        if (depth == 0) return bad;
        r = r6::Sin(Load(top));
        break;
      case OpCode::opTrunc:
        if (depth == 0) return bad;
        r = r6::Trunc(Load(top));
        break;
      case OpCode::opOpen:
      case OpCode::opClose:
        return bad;
    }
    if (r.status != r6::Status::rsOk) [[unlikely]]
      return {{}, evaluation::FaultOf(r.status)};
    Store(top, r.value);
  }
  if (count > 0) watch.StepDone(count - 1, ValueStackView{below, depth, top});
  if (depth != 1) return bad;
  return {Load(top), EvalFault::efNone};
}

}  // namespace calc
