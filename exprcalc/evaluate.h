// Evaluation of a Formula's Polish form for given X and Y.
#pragma once

#include <cstdint>
#include <string_view>

#include "exprcalc/formula.h"
#include "real6/real6.h"

namespace calc {

// What stopped an evaluation; efNone for a value.
enum class EvalFault : std::uint8_t {
  efNone,
  efDivisionByZero,
  efOverflow,
  efLogDomain,
  efSqrtDomain,
  efIntRange,
  efBadPolishForm,  // an operator without its operands, or not exactly one value left
};

struct EvalResult {
  r6::Real6 value;
  EvalFault fault = EvalFault::efNone;
};

// Evaluates the Polish form with "X" = x and every other name = y. The formula is not changed.
EvalResult Evaluate(const Formula& formula, r6::Real6 x, r6::Real6 y);

// The message shown in place of a value (code page 437 bytes), e.g. "Nullával való osztás!".
std::string_view FaultText(EvalFault fault);

}  // namespace calc
