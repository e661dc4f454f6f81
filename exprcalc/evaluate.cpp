// The evaluator: walks the Polish form left to right with a stack of values. Each token carries
// its op code, so a point costs one switch per token and no text comparison; the stack is a
// fixed array, so nothing is allocated. Every fault of the arithmetic, and every operator that
// finds too few operands, ends the evaluation with a fault instead of a value.
#include "exprcalc/evaluate.h"

#include <array>
#include <cstddef>
#include <cstdint>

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

// The plain evaluation watches nothing: its steps compile to nothing.
struct NoWatch {
  static constexpr bool kActive = false;
  void StepDone(std::size_t, const StackSlot*, std::size_t, const r6::Real6&) {}
};

// The traced evaluation hands the stack, made whole, to the observer.
struct ObserverWatch {
  static constexpr bool kActive = true;
  EvaluationObserver& observer;

  void StepDone(std::size_t index, const StackSlot* below, std::size_t depth,
                const r6::Real6& top) {
    std::array<r6::Real6, kMaxTokens + 1> values;
    for (std::size_t k = 1; k < depth; ++k) values[k - 1] = Load(below[k]);
    if (depth > 0) values[depth - 1] = top;
    observer.StepDone(index, std::span<const r6::Real6>(values.data(), depth));
  }
};

// The top of the stack is held in `top`; places 1..depth-1 hold the values below it, place 0
// only receives the unused `top` of the first push. A token whose operator finds fewer values
// than its arity (kOpCodes) ends the walk; otherwise one switch per token does the whole step: an
// operation that cannot fail sets `top` and goes on, one that can leaves its Result for the one
// status test after the switch. A watch that is active sees the stack at the head of every step
// (the previous token's result) and once after the last. Inlined into each Evaluate, so that the
// plain one is the walk alone, as if no watch existed.
template <typename Watch>
[[gnu::always_inline]] inline EvalResult Walk(const Formula& formula, r6::Real6 x, r6::Real6 y,
                                              Watch watch) {
  StackSlot below[kMaxTokens + 1];
  r6::Real6 top;
  std::size_t depth = 0;
  const std::size_t count = formula.polish.count < kMaxTokens ? formula.polish.count : kMaxTokens;
  const EvalResult bad{{}, EvalFault::efBadPolishForm};

  for (std::size_t i = 0; i < count; ++i) {
    if constexpr (Watch::kActive) {
      if (i > 0) watch.StepDone(i - 1, below, depth, top);
    }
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
          const EvalResult power = PowerOfBaseNotPositive(base, top);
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
      return {{}, FaultOf(r.status)};
    top = r.value;
  }
  if constexpr (Watch::kActive) {
    if (count > 0) watch.StepDone(count - 1, below, depth, top);
  }
  if (depth != 1) return bad;
  return {top, EvalFault::efNone};
}

}  // namespace

EvalResult Evaluate(const Formula& formula, r6::Real6 x, r6::Real6 y) {
  return Walk(formula, x, y, NoWatch{});
}

EvalResult Evaluate(const Formula& formula, r6::Real6 x, r6::Real6 y,
                    EvaluationObserver& observer) {
  return Walk(formula, x, y, ObserverWatch{observer});
}

std::string_view FaultText(EvalFault fault) {
  switch (fault) {
    case EvalFault::efNone:
      return {};
    case EvalFault::efDivisionByZero:
      return "Null\xA0val val\xA2 oszt\xA0s!";
    case EvalFault::efOverflow:
      return "T\xA3l nagy sz\xA0m, t\xA3lcsordul\xA0s!";
    case EvalFault::efLogDomain:
      return "Nem pozit\xA1v sz\xA0m logaritmusa!";
    case EvalFault::efSqrtDomain:
      return "Negat\xA1v sz\xA0m n\x82gyzetgy\x94ke!";
    case EvalFault::efIntRange:
      return "Az eg\x82sz \x82rt\x82k nem f\x82r el!";
    case EvalFault::efNegativeBasePower:
      return "Negat\xA1v sz\xA0m nem eg\x82sz kitev\x93j\x96 hatv\xA0nya!";
    case EvalFault::efBadPolishForm:
      return "Hib\xA0s lengyelforma!";
  }
  return {};
}

}  // namespace calc
