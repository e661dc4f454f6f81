// Whole-number parts of a Real6: INT and FRAC keep the Real6 range, ROUND and TRUNC go through the
// signed 32-bit integers.
#include "real6/real6.h"

namespace r6 {
namespace {

constexpr std::int64_t kInt32Min = -2147483648LL;
constexpr std::int64_t kInt32Max = 2147483647LL;

// The power of two of a's leading bit: a's magnitude lies in [2^scale, 2^(scale + 1)).
std::int32_t BinaryScale(Real6 a) {
  return a.exponent - kExponentBias;
}

// The magnitude of a, plus one half when `half` is set (rounding half away from zero), truncated to
// a whole number; -1 when it does not fit in 62 bits.
std::int64_t WholeMagnitude(Real6 a, bool half) {
  const std::int32_t scale = BinaryScale(a);
  if (scale < -1) return 0;
  if (scale >= 62) return -1;
  if (scale >= kFractionBits) {
    return static_cast<std::int64_t>(a.significand << (scale - kFractionBits));
  }
  const int dropped = kFractionBits - scale;  // 1..40 fraction bits
  std::uint64_t whole = a.significand >> dropped;
  if (half) whole += (a.significand >> (dropped - 1)) & 1;
  return static_cast<std::int64_t>(whole);
}

Result ToInt32Result(Real6 a, bool half) {
  if (a.IsZero()) return {};
  const std::int64_t magnitude = WholeMagnitude(a, half);
  if (magnitude < 0) return {Real6{}, Status::rsIntRange};
  const std::int64_t v = a.negative ? -magnitude : magnitude;
  if (v < kInt32Min || v > kInt32Max) return {Real6{}, Status::rsIntRange};
  return {FromInteger(v)};
}

}  // namespace

Real6 Int(Real6 a) {
  const std::int32_t scale = BinaryScale(a);
  if (a.IsZero() || scale >= kFractionBits) return a;
  if (scale < 0) return {};
  const std::uint64_t mask = ~((std::uint64_t{1} << (kFractionBits - scale)) - 1);
  a.significand &= mask;
  return a;
}

Real6 Frac(Real6 a) {
  return Sub(a, Int(a)).value;
}

Result Round(Real6 a) {
  return ToInt32Result(a, true);
}

Result Trunc(Real6 a) {
  return ToInt32Result(a, false);
}

}  // namespace r6
