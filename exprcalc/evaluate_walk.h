// The evaluator's walk over a Polish form, as a template over a watch: the plain evaluation
// (evaluate.cpp) passes NoEvaluationWatch, whose call compiles to nothing, and the trace passes a
// watch that records the value stack after every step.
//
// A watch has one call: StepDone(index, stack) when Polish token `index` is done, `stack` the
// values then on the stack (a ValueStackView). A fault is raised by the token after the last step
// told, or, when every token was told, by the end (not exactly one value left).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "exprcalc/evaluate.h"
#include "real6/real6_double_form.h"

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

// a ^ b for a <= 0 (see Evaluate), apart from the hot path of a positive base.
EvalResult PowerOfBaseNotPositive(r6::Real6 a, r6::Real6 b);

}  // namespace evaluation

// The value stack as the walk holds it: places 1..depth-1 of `below` and the top apart, each value
// in the double form of Real6 (real6_double_form.h).
struct ValueStackView {
  const double* below;
  std::size_t depth;
  double top;

  // The values bottom to top.
  std::vector<r6::Real6> Values() const {
    std::vector<r6::Real6> values;
    values.reserve(depth);
    for (std::size_t k = 1; k < depth; ++k) values.push_back(r6::FromDoubleForm(below[k]));
    if (depth > 0) values.push_back(r6::FromDoubleForm(top));
    return values;
  }
};

// The plain evaluation watches nothing.
struct NoEvaluationWatch {
  void StepDone(std::size_t, const ValueStackView&) {}
};

// Evaluate, telling `watch` every step.
//
// The values are held in the double form of Real6, so that they move as plain doubles and the
// arithmetic is the processor's, each result rounded once to 40 bits (real6_double_form.h); the
// operations without a double form go through Real6 and back. The top of the stack is held in
// `top`; places 1..depth-1 of `below` hold the values below it. One switch per token does the
// whole step: an operation that cannot fail sets `top` and goes on, one that can leaves its
// DoubleResult for the one status test after the switch.
//
// An operator that finds fewer values than its arity ends the walk. A unary operator and "^"
// test their arity, a constant, in their case. The four arithmetic operators do not: what they
// find short of a value is `kMissing`, a not-a-number that fills place -1, place 0 and the top
// before the first push, and every double-form operation on it gives a status, so the status
// test tells the shortage by the depth then below 1. Place 0 keeps kMissing, since the depth
// comes back to 0 only by such a shortage.
//
// Forced inline, so that the plain Evaluate is the walk itself, not a call to it.
template <typename Watch>
[[gnu::always_inline]] inline EvalResult Evaluate(const Formula& formula, r6::Real6 x, r6::Real6 y,
                                                  Watch& watch) {
  using r6::FromDoubleForm;
  using r6::ToDoubleForm;
  constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
  double places[kMaxTokens + 2];
  places[0] = kMissing;
  double* const below = places + 1;
  double top = kMissing;
  std::ptrdiff_t depth = 0;
  const double xForm = ToDoubleForm(x);  // y is made at its pushes: most formulas have none
  const std::size_t count = formula.polish.count < kMaxTokens ? formula.polish.count : kMaxTokens;
  const EvalResult bad{{}, EvalFault::efBadPolishForm};

  const Token* const first = formula.polish.items.data();
  for (const Token* next = first; next != first + count; ++next) {
    const Token& token = *next;
    if (next != first)
      watch.StepDone(static_cast<std::size_t>(next - first) - 1,
                     ValueStackView{below, static_cast<std::size_t>(depth), top});
    r6::DoubleResult r;
    switch (token.op) {
      case OpCode::opNumber:
        below[depth++] = top;
        top = token.valueForm;
        continue;
      case OpCode::opVarX:
        below[depth++] = top;
        top = xForm;
        continue;
      case OpCode::opVarY:
        below[depth++] = top;
        top = ToDoubleForm(y);
        continue;
      case OpCode::opAdd:
        r = r6::AddInDoubleForm(below[--depth], top);
        break;
      case OpCode::opSub:
        r = r6::SubInDoubleForm(below[--depth], top);
        break;
      case OpCode::opMul:
        r = r6::MulInDoubleForm(below[--depth], top);
        break;
      case OpCode::opDiv:
        r = r6::DivInDoubleForm(below[--depth], top);
        break;
      case OpCode::opPow: {
        if (depth < 2) return bad;
        const r6::Real6 base = FromDoubleForm(below[--depth]);
        const r6::Real6 exponent = FromDoubleForm(top);
        if (base.IsZero() || base.negative) [[unlikely]] {
          const EvalResult power = evaluation::PowerOfBaseNotPositive(base, exponent);
          if (power.fault != EvalFault::efNone) return power;
          top = ToDoubleForm(power.value);
          continue;
        }
        const r6::Result p = r6::Power(base, exponent);
        r = {ToDoubleForm(p.value), p.status};
        break;
      }
      case OpCode::opNegate:
        if (depth == 0) return bad;
        top = -top;
        continue;
      case OpCode::opAbs:
        if (depth == 0) return bad;
        top = std::fabs(top);
        continue;
      case OpCode::opFrac:
        if (depth == 0) return bad;
        top = ToDoubleForm(r6::Frac(FromDoubleForm(top)));
        continue;
      case OpCode::opInt:
        if (depth == 0) return bad;
        top = ToDoubleForm(r6::Int(FromDoubleForm(top)));
        continue;
      case OpCode::opArcTan:
        if (depth == 0) return bad;
        r = r6::ArcTanInDoubleForm(top);
        break;
      case OpCode::opCos:
        if (depth == 0) return bad;
        r = r6::CosInDoubleForm(top);
        break;
      case OpCode::opExp:
        if (depth == 0) return bad;
        r = r6::ExpInDoubleForm(top);
        break;
      case OpCode::opLn:
        if (depth == 0) return bad;
        r = r6::LnInDoubleForm(top);
        break;
      case OpCode::opRound: {
        if (depth == 0) return bad;
        const r6::Result rounded = r6::Round(FromDoubleForm(top));
        r = {ToDoubleForm(rounded.value), rounded.status};
        break;
      }
      case OpCode::opSqr:
        if (depth == 0) return bad;
        r = r6::MulInDoubleForm(top, top);
        break;
      case OpCode::opSqrt:
        if (depth == 0) return bad;
        r = r6::SqrtInDoubleForm(top);
        break;
      case OpCode::opSin:
        if (depth == 0) return bad;
        r = r6::SinInDoubleForm(top);
        break;
      case OpCode::opTrunc: {
        if (depth == 0) return bad;
        const r6::Result truncated = r6::Trunc(FromDoubleForm(top));
        r = {ToDoubleForm(truncated.value), truncated.status};
        break;
      }
      case OpCode::opOpen:
      case OpCode::opClose:
        return bad;
    }
    if (r.status != r6::Status::rsOk) [[unlikely]] {
      if (depth < 1) return bad;  // an arithmetic operator short of an operand
      return {{}, evaluation::FaultOf(r.status)};
    }
    top = r.value;
  }
  if (count > 0)
    watch.StepDone(count - 1, ValueStackView{below, static_cast<std::size_t>(depth), top});
  if (depth != 1) return bad;
  return {FromDoubleForm(top), EvalFault::efNone};
}

}  // namespace calc
