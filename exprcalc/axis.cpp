// The axes of a tabulation: the check of a range and the step of an axis. Apart from the
// dialogue, so that what reads the bounds of a command line needs no console.
#include <cstdint>

#include "exprcalc/tabulate.h"
#include "real6/real6.h"

namespace calc {

bool AcceptRange(r6::Real6 start, r6::Real6 end, r6::Real6& width) {
  if (!(start < end)) return false;
  const r6::Result difference = r6::Sub(end, start);
  if (difference.status != r6::Status::rsOk) return false;
  width = difference.value;
  return true;
}

Axis MakeAxis(r6::Real6 start, r6::Real6 width, std::uint32_t count) {
  return {start, r6::Div(width, r6::FromInteger(static_cast<std::int64_t>(count) - 1)).value,
          count};
}

}  // namespace calc
