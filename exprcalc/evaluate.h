// Evaluation of a Formula's Polish form for given X and Y.
#pragma once

#include <cstdint>
#include <string_view>

#include "exprcalc/formula.h"
#include "real6/real6.h"
#include "system/messages.h"

namespace calc {

// What stopped an evaluation; efNone for a value.
enum class EvalFault : std::uint8_t {
  efNone,
  efDivisionByZero,
  efOverflow,
  efLogDomain,
  efSqrtDomain,
  efIntRange,
  efNegativeBasePower,  // a negative base with an exponent that is no whole number
  efBadPolishForm,      // an operator without its operands, or not exactly one value left
};

struct EvalResult {
  r6::Real6 value;
  EvalFault fault = EvalFault::efNone;
};

// Evaluates the Polish form with "X" = x and every other name = y. The formula is not changed.
// The walk, and its form that tells a watch every step, is in evaluate_walk.h.
//
// A power a ^ b is EXP(b * LN(a)) for a > 0, each step rounded. For a < 0 and a whole b it is
// EXP(b * LN(-a)), negated when b is odd, so that its magnitude is (-a) ^ b to the bit (a result
// that underflows to 0 has no sign); for a < 0 and any other b it is efNegativeBasePower. For
// a = 0 it is 0 when b > 0, 1 when b = 0 and efDivisionByZero when b < 0.
EvalResult Evaluate(const Formula& formula, r6::Real6 x, r6::Real6 y);

// The message shown in place of a value in `language` (code page 437 bytes), e.g. "Nullával való
// osztás!"; the English one no longer than the Hungarian, so that it fits its place alike.
std::string_view FaultText(EvalFault fault, con::Language language);
// The message in the screens' language.
std::string_view FaultText(EvalFault fault);

}  // namespace calc
