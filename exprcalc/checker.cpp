// The checks of the checker that do not run per operator token: a number's text and value, and
// the closing checks.
#include "exprcalc/checker.h"

namespace calc {

// number := digit+ | digit* "." digit+. r6::ParseNumber takes digits with at most one point (and
// a constant's scientific text); the point may not stand last.
std::optional<ErrorCode> CheckNumber(std::string_view raw, CheckState& state, r6::Real6& value) {
  if (raw.empty() || raw.back() == '.') return ErrorCode::ecMalformedNumber;
  const r6::ParseResult parsed = r6::ParseNumber(raw);
  if (!parsed.ok) return ErrorCode::ecMalformedNumber;
  value = parsed.value;
  return checking::CheckPlaceIn(TokenClass::tcNumber, state);
}

std::optional<ErrorCode> CheckClosing(const CheckState& state) {
  if (state.parenBalance != 0) return ErrorCode::ecUnbalancedParentheses;
  if (checking::IsAnyOperator(state.last)) return ErrorCode::ecEndsWithOperator;
  return std::nullopt;
}

}  // namespace calc
