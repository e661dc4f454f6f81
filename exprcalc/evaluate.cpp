// The evaluator: walks the Polish form left to right with a stack of values. Each token carries
// its op code, so a point costs one switch per token and no text comparison; the stack is a
// fixed array, so nothing is allocated. Every fault of the arithmetic, and every operator that
// finds too few operands, ends the evaluation with a fault instead of a value.
#include "exprcalc/evaluate.h"

#include "exprcalc/evaluate_walk.h"

namespace calc {

// The plain evaluation watches nothing.
#define EXPRCALC_STEP_DONE_BEFORE(index) \
  do {                                   \
  } while (false)

EvalResult Evaluate(const Formula& formula, r6::Real6 x, r6::Real6 y){
#include "exprcalc/evaluate_walk.inc"
}

#undef EXPRCALC_STEP_DONE_BEFORE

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
