// The evaluator: the walk of evaluate_walk.h watching nothing, the cold path of a power of a base
// not positive, and the faults' texts. The walk goes over the Polish form left to right with a
// stack of values. Each token carries its op code, so a point costs one switch per token and no
// text comparison; the stack is a fixed array, so nothing is allocated. Every fault of the
// arithmetic, and every operator that finds too few operands, ends the evaluation with a fault
// instead of a value.
#include "exprcalc/evaluate.h"

#include "console/page_text.h"
#include "exprcalc/evaluate_walk.h"

namespace calc {

namespace evaluation {

namespace {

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

}  // namespace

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

}  // namespace evaluation

EvalResult Evaluate(const Formula& formula, r6::Real6 x, r6::Real6 y) {
  NoEvaluationWatch watch;
  return Evaluate(formula, x, y, watch);
}

std::string_view FaultText(EvalFault fault, con::Language language) {
  switch (fault) {
    case EvalFault::efNone:
      return {};
    case EvalFault::efDivisionByZero:
      return con::Cp437Text<"Nullával való osztás!", "Division by zero!">::In(language);
    case EvalFault::efOverflow:
      return con::Cp437Text<"Túl nagy szám, túlcsordulás!", "Number too large, overflow!">::In(
          language);
    case EvalFault::efLogDomain:
      return con::Cp437Text<"Nem pozitív szám logaritmusa!", "Log of a number not positive!">::In(
          language);
    case EvalFault::efSqrtDomain:
      return con::Cp437Text<"Negatív szám négyzetgyöke!", "Square root of a negative!">::In(
          language);
    case EvalFault::efIntRange:
      return con::Cp437Text<"Az egész érték nem fér el!", "Integer part out of range!">::In(
          language);
    case EvalFault::efNegativeBasePower:
      return con::Cp437Text<"Negatív szám nem egész kitevôjû hatványa!",
                            "Negative base with a fractional exponent!">::In(language);
    case EvalFault::efBadPolishForm:
      return con::Cp437Text<"Hibás lengyelforma!", "Bad Polish form!">::In(language);
  }
  return {};
}

std::string_view FaultText(EvalFault fault) {
  return FaultText(fault, con::ScreenLanguage());
}

}  // namespace calc
