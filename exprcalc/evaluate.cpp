// The evaluator: walks the Polish form left to right with a stack of values. Each token carries
// its op code, so a point costs one switch per token and no text comparison; the stack is a
// fixed array, so nothing is allocated. Every fault of the arithmetic, and every operator that
// finds too few operands, ends the evaluation with a fault instead of a value.
#include "exprcalc/evaluate.h"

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

r6::Result ApplyBinary(OpCode op, r6::Real6 a, r6::Real6 b) {
  switch (op) {
    case OpCode::opAdd:
      return r6::Add(a, b);
    case OpCode::opSub:
      return r6::Sub(a, b);
    case OpCode::opMul:
      return r6::Mul(a, b);
    case OpCode::opDiv:
      return r6::Div(a, b);
    default:
      // A power is EXP(b * LN(a)) for every a and b, so a base <= 0 is outside LN's domain.
      if (a.IsZero() || a.negative) return {{}, r6::Status::rsLogDomain};
      return r6::Power(a, b);
  }
}

r6::Result ApplyUnary(OpCode op, r6::Real6 v) {
  switch (op) {
    case OpCode::opNegate:
      return {r6::Negate(v)};
    case OpCode::opAbs:
      return {r6::Abs(v)};
    case OpCode::opArcTan:
      return r6::ArcTan(v);
    case OpCode::opCos:
      return r6::Cos(v);
    case OpCode::opExp:
      return r6::Exp(v);
    case OpCode::opFrac:
      return {r6::Frac(v)};
    case OpCode::opInt:
      return {r6::Int(v)};
    case OpCode::opLn:
      return r6::Ln(v);
    case OpCode::opRound:
      return r6::Round(v);
    case OpCode::opSqr:
      return r6::Sqr(v);
    case OpCode::opSqrt:
      return r6::Sqrt(v);
    case OpCode::opSin:
      return r6::Sin(v);
    default:
      return r6::Trunc(v);
  }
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

}  // namespace

// The top of the stack is held in `top`; places 1..depth-1 hold the values below it, place 0
// only receives the unused `top` of the first push.
EvalResult Evaluate(const Formula& formula, r6::Real6 x, r6::Real6 y) {
  StackSlot below[kMaxTokens + 1];
  r6::Real6 top;
  std::size_t depth = 0;
  const std::size_t count = formula.polish.count < kMaxTokens ? formula.polish.count : kMaxTokens;
  const EvalResult bad{{}, EvalFault::efBadPolishForm};

  for (std::size_t i = 0; i < count; ++i) {
    const Token& token = formula.polish.items[i];
    OpCode op = token.op;
    if (op == OpCode::opUnset) op = OpCodeOf(token.kind, token.text.view());
    switch (op) {
      case OpCode::opNumber:
      case OpCode::opVarX:
      case OpCode::opVarY:
        Store(below[depth], top);
        top = op == OpCode::opNumber ? token.value : op == OpCode::opVarX ? x : y;
        ++depth;
        break;
      case OpCode::opAdd:
      case OpCode::opSub:
      case OpCode::opMul:
      case OpCode::opDiv:
      case OpCode::opPow: {
        if (depth < 2) return bad;
        --depth;
        const r6::Result r = ApplyBinary(op, Load(below[depth]), top);
        if (r.status != r6::Status::rsOk) return {{}, FaultOf(r.status)};
        top = r.value;
        break;
      }
      case OpCode::opNegate:
      case OpCode::opAbs:
      case OpCode::opArcTan:
      case OpCode::opCos:
      case OpCode::opExp:
      case OpCode::opFrac:
      case OpCode::opInt:
      case OpCode::opLn:
      case OpCode::opRound:
      case OpCode::opSqr:
      case OpCode::opSqrt:
      case OpCode::opSin:
      case OpCode::opTrunc: {
        if (depth < 1) return bad;
        const r6::Result r = ApplyUnary(op, top);
        if (r.status != r6::Status::rsOk) return {{}, FaultOf(r.status)};
        top = r.value;
        break;
      }
      case OpCode::opUnset:
      case OpCode::opParen:
      case OpCode::opUnknown:
        return bad;
    }
  }
  if (depth != 1) return bad;
  return {top, EvalFault::efNone};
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
    case EvalFault::efBadPolishForm:
      return "Hib\xA0s lengyelforma!";
  }
  return {};
}

}  // namespace calc
