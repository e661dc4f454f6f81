// The observed evaluation of the trace: the evaluator's own walk, with a watch that hands the
// value stack to the observer after every step.
#include <array>
#include <span>

#include "exprcalc/evaluate.h"
#include "exprcalc/evaluate_walk.h"

namespace calc {

namespace {

// Hands the value stack, made whole, to the observer: places 1..depth-1 of `below` and `top`.
// `below` is not const: the walk leaves its unused places uninitialised, and GCC takes a const
// pointer to them for a read of all of them.
void TellStep(EvaluationObserver& observer, std::size_t index, StackSlot* below, std::size_t depth,
              const r6::Real6& top) {
  std::array<r6::Real6, kMaxTokens + 1> values;
  for (std::size_t k = 1; k < depth; ++k) values[k - 1] = Load(below[k]);
  if (depth > 0) values[depth - 1] = top;
  observer.StepDone(index, std::span<const r6::Real6>(values.data(), depth));
}

}  // namespace

#define EXPRCALC_STEP_DONE_BEFORE(index)                               \
  do {                                                                 \
    if ((index) > 0) TellStep(observer, (index)-1, below, depth, top); \
  } while (false)

EvalResult Evaluate(const Formula& formula, r6::Real6 x, r6::Real6 y,
                    EvaluationObserver& observer) {
#include "exprcalc/evaluate_walk.inc"
}

#undef EXPRCALC_STEP_DONE_BEFORE

}  // namespace calc
