// The pieces of the evaluator's walk over a Polish form, shared by the plain evaluation
// (evaluate.cpp) and the observed one of the trace (evaluate_observed.cpp), each of which builds
// its own copy (an unnamed namespace). The walk itself is evaluate_walk.inc. Included by those two
// files only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "exprcalc/evaluate.h"

namespace calc {

namespace {

EvalFault FaultOf(r6::Status status) {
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

void Store(StackSlot& slot, const r6::Real6& value) {
  slot.significand = value.significand;
  slot.exponent = value.exponent;
  slot.negative = value.negative;
}

r6::Real6 Load(const StackSlot& slot) {
  r6::Real6 value;
  value.significand = slot.significand;
  value.exponent = slot.exponent;
  value.negative = slot.negative != 0;
  return value;
}

// The lowest integer bit of a whole `b`: the bit of weight 1 is significand bit 39 - e, where e is
// the unbiased exponent (1 has the biased exponent 129). From |b| = 2^40 on (e >= 40) there is no
// such bit in the significand, and b is even.
bool IsOddWhole(r6::Real6 b) {
  constexpr std::int32_t kExponentOfOne = 129;
  constexpr std::int32_t kFractionBits = 39;
  if (b.IsZero()) return false;
  const std::int32_t e = b.exponent - kExponentOfOne;
  if (e < 0 || e > kFractionBits) return false;
  return ((b.significand >> (kFractionBits - e)) & 1) != 0;
}

// a ^ b for a <= 0 (see Evaluate), apart from the hot path of a positive base.
EvalResult PowerOfBaseNotPositive(r6::Real6 a, r6::Real6 b) {
  if (a.IsZero()) {
    if (b.IsZero()) return {r6::FromInteger(1), EvalFault::efNone};
    if (b.negative) return {{}, EvalFault::efDivisionByZero};
    return {r6::Real6{}, EvalFault::efNone};
  }
  if (!r6::Frac(b).IsZero()) return {{}, EvalFault::efNegativeBasePower};
  const r6::Result magnitude = r6::Power(r6::Negate(a), b);
  if (magnitude.status != r6::Status::rsOk) return {{}, FaultOf(magnitude.status)};
  // Negate keeps a zero unsigned.
  return {IsOddWhole(b) ? r6::Negate(magnitude.value) : magnitude.value, EvalFault::efNone};
}

}  // namespace

}  // namespace calc
