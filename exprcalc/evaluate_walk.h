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
  const r6::Real6& top;

  // The values bottom to top.
  std::vector<r6::Real6> Values() const {
    std::vector<r6::Real6> values;
    values.reserve(depth);
    for (std::size_t k = 1; k < depth; ++k) values.push_back(evaluation::Load(below[k]));
    if (depth > 0) values.push_back(top);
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
// only receives the unused `top` of the first push. A token whose operator finds fewer values
// than its arity (kOpCodes) ends the walk; otherwise one switch per token does the whole step: an
// operation that cannot fail sets `top` and goes on, one that can leaves its Result for the one
// status test after the switch.
template <typename Watch>
EvalResult Evaluate(const Formula& formula, r6::Real6 x, r6::Real6 y, Watch& watch) {
  using evaluation::Load;
  using evaluation::Store;
  evaluation::StackSlot below[kMaxTokens + 1];
  r6::Real6 top;
  std::size_t depth = 0;
  const std::size_t count = formula.polish.count < kMaxTokens ? formula.polish.count : kMaxTokens;
  const EvalResult bad{{}, EvalFault::efBadPolishForm};

  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) watch.StepDone(i - 1, ValueStackView{below, depth, top});
    const Token& token = formula.polish.items[i];
    if (depth < InfoOf(token.op).arity) return bad;
    r6::Result r;
    switch (token.op) {
      case OpCode::opNumber:
        Store(below[depth++], top);
        top = token.value;
        continue;
      case OpCode::opVarX:
        Store(below[depth++], top);
        top = x;
        continue;
      case OpCode::opVarY:
        Store(below[depth++], top);
        top = y;
        continue;
      case OpCode::opSub:
        // a - b is a + (-b) exactly, so both share the one inlined addition.
        top = r6::Negate(top);
        [[fallthrough]];
      case OpCode::opAdd:
        r = r6::Add(Load(below[--depth]), top);
        break;
      case OpCode::opMul:
        r = r6::Mul(Load(below[--depth]), top);
        break;
      case OpCode::opDiv:
        r = r6::Div(Load(below[--depth]), top);
        break;
      case OpCode::opPow: {
        const r6::Real6 base = Load(below[--depth]);
        if (base.IsZero() || base.negative) [[unlikely]] {
          const EvalResult power = evaluation::PowerOfBaseNotPositive(base, top);
          if (power.fault != EvalFault::efNone) return power;
          top = power.value;
          continue;
        }
        r = r6::Power(base, top);
        break;
      }
      case OpCode::opNegate:
        top = r6::Negate(top);
        continue;
      case OpCode::opAbs:
        top = r6::Abs(top);
        continue;
      case OpCode::opFrac:
        top = r6::Frac(top);
        continue;
      case OpCode::opInt:
        top = r6::Int(top);
        continue;
      case OpCode::opArcTan:
        r = r6::ArcTan(top);
        break;
      case OpCode::opCos:
        r = r6::Cos(top);
        break;
      case OpCode::opExp:
        r = r6::Exp(top);
        break;
      case OpCode::opLn:
        r = r6::Ln(top);
        break;
      case OpCode::opRound:
        r = r6::Round(top);
        break;
      case OpCode::opSqr:
        r = r6::Mul(top, top);
        break;
      case OpCode::opSqrt:
        r = r6::Sqrt(top);
        break;
      case OpCode::opSin:
        r = r6::Sin(top);
        break;
      case OpCode::opTrunc:
        r = r6::Trunc(top);
        break;
      case OpCode::opOpen:
      case OpCode::opClose:
        return bad;
    }
    if (r.status != r6::Status::rsOk) [[unlikely]]
      return {{}, evaluation::FaultOf(r.status)};
    top = r.value;
  }
  if (count > 0) watch.StepDone(count - 1, ValueStackView{below, depth, top});
  if (depth != 1) return bad;
  return {top, EvalFault::efNone};
}

}  // namespace calc
