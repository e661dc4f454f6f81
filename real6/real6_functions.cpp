// The evaluator's functions, each rounded once to 40 bits (nearest, ties away from zero): the
// rare recomputations of the inline fast paths in real6_kernels.h, and the power.
//
// Sine, cosine, arc tangent, exponential and logarithm are evaluated in double, whose error is
// below one unit of its 53-bit last place. Rounding that to 40 bits is correct unless the double
// lies within its error bound of a Real6 rounding boundary (a midpoint between two neighbours);
// then the value is recomputed in long double (64 bits) and rounded from there.
//
// Near 0 (and LN near 1) the leading terms of the series can form a midpoint exactly, with the
// deciding term below even long double's resolution (COS of 2^-20 is 1 - 2^-41 + 2^-84/3). There
// the recomputation takes the value as an exact leading part plus a small tail computed on its
// own, and the rounding is decided on the two. The square root is exact: the double square root
// with an exact test of its rare midpoints.
#include <bit>
#include <cmath>

#include "real6/real6.h"

namespace r6 {
namespace {

// Long double results closer than this many units of their last place to a midpoint are decided
// on the exact leading part and the tail.
constexpr std::int64_t kLongDoubleMargin = 64;
// Below this magnitude of the argument (of LN: of its distance from 1) the series paths are taken.
constexpr long double kSmallArgument = 0x1p-10L;

bool IsSafeToRoundLong(long double y) {
  if (y == 0 || !std::isfinite(y)) return true;
  int binaryExponent = 0;
  const long double fraction = std::frexp(std::fabs(y), &binaryExponent);
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  constexpr int kDroppedBits = 64 - kSignificandBits;  // the bits of m below the 40
  const auto dropped = static_cast<std::int64_t>(m & ((std::uint64_t{1} << kDroppedBits) - 1));
  const std::int64_t distance = dropped - (std::int64_t{1} << (kDroppedBits - 1));
  return distance > kLongDoubleMargin || distance < -kLongDoubleMargin;
}

// The nearest Real6 rounding midpoint to y (41 significant bits).
long double NearestMidpoint(long double y) {
  int binaryExponent = 0;
  const long double fraction = std::frexp(y, &binaryExponent);
  const long double scaled = std::ldexp(fraction, kSignificandBits);  // 40 bits before the point
  return std::ldexp(std::floor(scaled) + 0.5L, binaryExponent - kSignificandBits);
}

// Rounds head + tail to Real6, where head is exact and tail is small and accurate far beyond the
// 64 bits of their sum: near a midpoint m the sign of (head - m) + tail decides (head - m is exact,
// the two being close).
Result RoundSum(long double head, long double tail) {
  const long double sum = head + tail;
  if (IsSafeToRoundLong(sum)) return FromLongDouble(sum);
  const long double midpoint = NearestMidpoint(sum);
  const long double side = (head - midpoint) + tail;
  const bool beyond = side == 0 || (side > 0) == (midpoint > 0);  // ties go away from zero
  return FromLongDouble(beyond ? midpoint : std::nextafter(midpoint, 0.0L));
}

// sin(x) - x, atan(x) - x and ln(1 + x) - x by their series, for |x| < kSmallArgument: the terms
// fall by 2^-20 or more each, six of them reach far below the last bit of the leading term.
long double SinTail(long double x) {
  const long double x2 = x * x;
  long double term = x;
  long double tail = 0;
  for (int k = 2; k <= 14; k += 2) {
    term *= -x2 / (k * (k + 1));
    tail += term;
  }
  return tail;
}

long double ArcTanTail(long double x) {
  const long double x2 = x * x;
  long double power = x;
  long double tail = 0;
  for (int k = 3; k <= 15; k += 2) {
    power *= -x2;
    tail += power / k;
  }
  return tail;
}

long double Log1pTail(long double x) {
  long double power = x;
  long double tail = 0;
  for (int k = 2; k <= 9; ++k) {
    power *= -x;
    tail += power / k;
  }
  return tail;
}

}  // namespace

namespace detail {

Result SinNearMidpoint(double argument) {
  const auto x = static_cast<long double>(argument);
  if (std::fabs(x) < kSmallArgument) return RoundSum(x, SinTail(x));
  return FromLongDouble(std::sin(x));
}

Result CosNearMidpoint(double argument) {
  const auto x = static_cast<long double>(argument);
  if (std::fabs(x) < kSmallArgument) {
    const long double half = std::sin(x / 2);
    return RoundSum(1, -2 * half * half);
  }
  return FromLongDouble(std::cos(x));
}

Result ArcTanNearMidpoint(double argument) {
  const auto x = static_cast<long double>(argument);
  if (std::fabs(x) < kSmallArgument) return RoundSum(x, ArcTanTail(x));
  return FromLongDouble(std::atan(x));
}

Result ExpNearMidpoint(double argument) {
  const auto x = static_cast<long double>(argument);
  if (std::fabs(x) < kSmallArgument) return RoundSum(1, std::expm1(x));
  return FromLongDouble(std::exp(x));
}

Result LnNearMidpoint(double argument) {
  const auto x = static_cast<long double>(argument);
  const long double t = x - 1;  // exact
  if (std::fabs(t) < kSmallArgument) return RoundSum(t, Log1pTail(t));
  return FromLongDouble(std::log(x));
}

}  // namespace detail

Result Power(Real6 a, Real6 b) {
  const Result logarithm = Ln(a);
  if (logarithm.status != Status::rsOk) return logarithm;
  const Result product = Mul(b, logarithm.value);
  if (product.status != Status::rsOk) return product;
  return Exp(product.value);
}

Real6 Pi() {
  return FromLongDouble(3.14159265358979323846264338327950288L).value;
}

Real6 E() {
  return Exp(FromInteger(1)).value;
}

}  // namespace r6
