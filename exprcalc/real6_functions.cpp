// The evaluator's functions, each rounded once to 40 bits (nearest, ties away from zero).
//
// Sine, cosine, arc tangent, exponential and logarithm are evaluated in double, whose error is
// below one unit of its 53-bit last place. Rounding that to 40 bits is correct unless the double
// lies within its error bound of a Real6 rounding boundary (a midpoint between two neighbours);
// then the value is recomputed in long double (64 bits) and rounded from there. The square root
// is exact: an integer square root with its remainder.
#include <cmath>

#include "exprcalc/real6.h"

namespace r6 {
namespace {

// Double results closer than this many units of their last place to a midpoint are recomputed.
constexpr std::int64_t kDoubleMargin = 8;

// True when a double approximation y of a function lies far enough from every Real6 rounding
// boundary that its rounding to 40 bits is the correct one.
bool IsSafeToRound(double y) {
  if (y == 0 || !std::isfinite(y)) return true;
  int binaryExponent = 0;
  const double fraction = std::frexp(std::fabs(y), &binaryExponent);
  const auto m = static_cast<std::int64_t>(std::ldexp(fraction, 53));
  const std::int64_t dropped = m & 0x1FFF;  // the 13 bits below the 40 kept ones
  const std::int64_t distance = dropped - 0x1000;
  return distance > kDoubleMargin || distance < -kDoubleMargin;
}

// Rounds a function value: `fast` in double, `slow` the same function in long double, both at x.
template <typename Fast, typename Slow>
Result RoundFunction(double x, Fast fast, Slow slow) {
  const double y = fast(x);
  if (IsSafeToRound(y)) return FromDouble(y);
  return FromLongDouble(slow(static_cast<long double>(x)));
}

}  // namespace

Result Sqr(Real6 a) {
  return Mul(a, a);
}

Result Sqrt(Real6 a) {
  if (a.IsZero()) return {};
  if (a.negative) return {Real6{}, Status::rsSqrtDomain};

  // a = n * 2^(scale - c) with n = significand * 2^c in [2^78, 2^80) and scale - c even, so
  // sqrt(a) = sqrt(n) * 2^((scale - c) / 2) with sqrt(n) in [2^39, 2^40].
  const std::int32_t scale = a.exponent - 168;
  const int c = (scale - 39) % 2 == 0 ? 39 : 40;
  const unsigned __int128 n = static_cast<unsigned __int128>(a.significand) << c;

  // s = round(sqrt(n)): (2s - 1)^2 <= 4n < (2s + 1)^2; an odd square is never 4n, so no ties.
  auto s = static_cast<std::uint64_t>(std::llround(std::sqrt(static_cast<double>(n))));
  const unsigned __int128 four = n << 2;
  auto below = [](std::uint64_t v) { return static_cast<unsigned __int128>(2 * v - 1); };
  auto above = [](std::uint64_t v) { return static_cast<unsigned __int128>(2 * v + 1); };
  while (below(s) * below(s) > four) --s;
  while (above(s) * above(s) <= four) ++s;

  const std::int32_t exponent = 168 + (scale - c) / 2;
  if (s >> 40) return detail::RoundPack(false, exponent + 1, s << 23);
  return detail::RoundPack(false, exponent, s << 24);
}

Result Sin(Real6 a) {
  return RoundFunction(
      ToDouble(a), [](double x) { return std::sin(x); }, [](long double x) { return std::sin(x); });
}

Result Cos(Real6 a) {
  return RoundFunction(
      ToDouble(a), [](double x) { return std::cos(x); }, [](long double x) { return std::cos(x); });
}

Result ArcTan(Real6 a) {
  return RoundFunction(
      ToDouble(a), [](double x) { return std::atan(x); },
      [](long double x) { return std::atan(x); });
}

Result Exp(Real6 a) {
  return RoundFunction(
      ToDouble(a), [](double x) { return std::exp(x); }, [](long double x) { return std::exp(x); });
}

Result Ln(Real6 a) {
  if (a.IsZero() || a.negative) return {Real6{}, Status::rsLogDomain};
  return RoundFunction(
      ToDouble(a), [](double x) { return std::log(x); }, [](long double x) { return std::log(x); });
}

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
