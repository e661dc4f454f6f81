// The inline kernels of Real6: the four operations, the comparison and the double fast paths of the
// functions, with the one rounding step they all end in. Their contracts are in real6.h, which
// includes this header at its end.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "real6/real6.h"

// Forces a kernel into its caller: the evaluator's loops run measurably slower when the compiler
// chooses (its placement of the kernels' code differs). Used by Add, Mul and Div only; undefined
// at the end of this header.
#define R6_FORCE_INLINE [[gnu::always_inline]]

namespace r6 {
namespace detail {

constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << kFractionBits;
// The shift for a register with its leading bit at bit 62, whatever its lower bits.
constexpr int kMaxRoundShift = 63 - kSignificandBits;

// The one rounding step every operation and conversion ends in. `m` has its leading bit at bit
// kFractionBits + shift (1 <= shift <= 24) and the value is
// m * 2^(exponent - kExponentBias - kFractionBits - shift); m + 2^(shift - 1) must stay below 2^64,
// which it does for every shift up to kMaxRoundShift. Rounds to 40 bits, nearest, ties away from
// zero, so only the first dropped bit counts and the bits below it may be truncated already; gives
// rsOverflow (value 0) above the largest magnitude and 0 below the smallest.
constexpr Result RoundToNearest(bool negative, std::int32_t exponent, std::uint64_t m, int shift) {
  std::uint64_t significand = (m + (std::uint64_t{1} << (shift - 1))) >> shift;
  if (significand >> kSignificandBits) {  // rounded up to 2^40
    significand >>= 1;
    ++exponent;
  }
  if (exponent > kMaxExponent) return {Real6{}, Status::rsOverflow};
  if (exponent < kMinExponent) return {};
  return {Real6{significand, exponent, negative}};
}

// The double's layout: 52 fraction bits below the leading one, exponent biased by 1023.
constexpr int kDoubleFractionBits = 52;
constexpr std::int32_t kDoubleBias = 1023;
// The double's fraction bits below a Real6's 40.
constexpr int kDoubleDroppedBits = kDoubleFractionBits - kFractionBits;
constexpr std::uint64_t kDoubleDroppedMask = (std::uint64_t{1} << kDoubleDroppedBits) - 1;
constexpr std::uint64_t kDoubleDroppedHalf = std::uint64_t{1} << (kDoubleDroppedBits - 1);

// The exact value as a double, as ToDouble: its fields are built directly, every Real6 being a
// normal double.
constexpr double DoubleOf(Real6 a) {
  if (a.IsZero()) return 0.0;
  const std::uint64_t bits = (static_cast<std::uint64_t>(a.negative) << 63) |
                             (static_cast<std::uint64_t>(a.exponent - kExponentBias + kDoubleBias)
                              << kDoubleFractionBits) |
                             ((a.significand - kLeadingBit) << kDoubleDroppedBits);
  return std::bit_cast<double>(bits);
}

// The Real6 nearest to the double with these bits (ties away from zero), for every double: zero,
// values beyond the Real6 range and values not finite included (the slow path of RoundDoubleBits).
inline Result RoundAnyDoubleBits(std::uint64_t bits) {
  const auto field = static_cast<std::int32_t>((bits >> kDoubleFractionBits) & 0x7FF);
  if (field == 0x7FF) return {Real6{}, Status::rsOverflow};  // infinity or NaN
  if (field == 0) return {};  // zero, or far below the smallest Real6
  constexpr std::uint64_t kDoubleLeadingBit = std::uint64_t{1} << kDoubleFractionBits;
  // The significand with its leading bit at bit 62.
  const std::uint64_t m = ((bits & (kDoubleLeadingBit - 1)) | kDoubleLeadingBit)
                          << (kMaxRoundShift - kDoubleDroppedBits);
  return RoundToNearest((bits >> 63) != 0, field - kDoubleBias + kExponentBias, m, kMaxRoundShift);
}

// The Real6 nearest to the double with these bits (ties away from zero), as FromDouble: the
// functions' last step, inline so that their fast path makes no further call. The rounding runs on
// the bits themselves: half of the last kept place added to the magnitude rounds half away from
// zero, and a carry out of the fraction goes on into the exponent field as it should. One range
// test of the result then leaves the rest (zero, values beyond the Real6 range, values not
// finite) to RoundAnyDoubleBits.
inline Result RoundDoubleBits(std::uint64_t bits) {
  constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
  // The exponent fields of the smallest and above the largest Real6, and the bias between them.
  constexpr std::int32_t kFieldBias = kDoubleBias - kExponentBias;
  constexpr std::uint64_t kLowest = static_cast<std::uint64_t>(kFieldBias + kMinExponent)
                                    << kDoubleFractionBits;
  constexpr std::uint64_t kSpan = static_cast<std::uint64_t>(kMaxExponent - kMinExponent + 1)
                                  << kDoubleFractionBits;
  const std::uint64_t rounded = (bits & ~kSignBit) + kDoubleDroppedHalf;
  if (rounded - kLowest >= kSpan) [[unlikely]]
    return RoundAnyDoubleBits(bits);
  const std::uint64_t fraction = (rounded >> kDoubleDroppedBits) & (kLeadingBit - 1);
  return {Real6{fraction | kLeadingBit,
                static_cast<std::int32_t>(rounded >> kDoubleFractionBits) - kFieldBias,
                (bits >> 63) != 0}};
}

// Double results of a function closer than this many units of their last place to a Real6
// midpoint are recomputed: the double functions err by less than one unit.
constexpr std::int64_t kDoubleMargin = 8;

// True when a double approximation y of a function lies within kDoubleMargin units of a Real6
// rounding boundary (a midpoint between two neighbours), so that its rounding to 40 bits may not
// be the correct one. Only the dropped bits count: one subtraction modulo their width maps the
// band around the midpoint to 0..2 * kDoubleMargin.
inline bool IsNearMidpoint(std::uint64_t bits) {
  constexpr auto kBandStart = kDoubleDroppedHalf - static_cast<std::uint64_t>(kDoubleMargin);
  return ((bits - kBandStart) & kDoubleDroppedMask) <=
         2 * static_cast<std::uint64_t>(kDoubleMargin);
}

// The recomputations of a function at `x` whose double value came too close to a midpoint
// (real6_functions.cpp): in long double, or as an exact leading part and a separate tail.
Result SinNearMidpoint(double x);
Result CosNearMidpoint(double x);
Result ArcTanNearMidpoint(double x);
Result ExpNearMidpoint(double x);
Result LnNearMidpoint(double x);

// A function's value y at x rounded to Real6, or recomputed by `nearMidpoint` when it lies near a
// rounding boundary; zero, values below the range and values not finite need no recomputation.
inline Result RoundFunction(double x, double y, Result (*nearMidpoint)(double)) {
  const auto bits = std::bit_cast<std::uint64_t>(y);
  if (IsNearMidpoint(bits)) [[unlikely]] {
    const auto field = (bits >> kDoubleFractionBits) & 0x7FF;
    if (field != 0 && field != 0x7FF) return nearMidpoint(x);
  }
  return RoundDoubleBits(bits);
}

// Magnitude order key: exponent above the significand; zero gives 0.
inline std::uint64_t MagnitudeKey(Real6 a) {
  return (static_cast<std::uint64_t>(a.exponent) << kSignificandBits) | a.significand;
}

// Bits kept below the 40 of the larger operand while adding.
constexpr int kGuardBits = 8;
// The leading bit of that register.
constexpr int kAddLeadingBit = kFractionBits + kGuardBits;

}  // namespace detail

inline double ToDouble(Real6 a) {
  return detail::DoubleOf(a);
}

inline Real6 Negate(Real6 a) {
  if (!a.IsZero()) a.negative = !a.negative;
  return a;
}

inline Real6 Abs(Real6 a) {
  a.negative = false;
  return a;
}

R6_FORCE_INLINE inline Result Add(Real6 a, Real6 b) {
  using detail::kAddLeadingBit;
  using detail::kGuardBits;
  if (b.IsZero()) return {a};
  if (a.IsZero()) return {b};

  // Align: a gets the larger exponent and fixes the register of 40 bits and 8 guard bits. From a
  // difference of 41 on, a comes back unchanged, as the contract says.
  if (a.exponent < b.exponent) std::swap(a, b);
  const std::int32_t shift = a.exponent - b.exponent;
  if (shift > kSignificandBits) return {a};
  const std::uint64_t sigA = a.significand << kGuardBits;
  const std::uint64_t sigB = (b.significand << kGuardBits) >> shift;

  // Operate on the magnitudes; the register's leading bit is kAddLeadingBit, a carry moves it one
  // up.
  if (a.negative == b.negative) {
    const std::uint64_t sigZ = sigA + sigB;
    if (sigZ >> (kAddLeadingBit + 1))
      return detail::RoundToNearest(a.negative, a.exponent + 1, sigZ, kGuardBits + 1);
    return detail::RoundToNearest(a.negative, a.exponent, sigZ, kGuardBits);
  }
  bool negative = a.negative;
  std::uint64_t sigZ;
  if (sigA >= sigB) {
    sigZ = sigA - sigB;
  } else {
    sigZ = sigB - sigA;
    negative = !negative;
  }
  if (sigZ >> kAddLeadingBit) return detail::RoundToNearest(negative, a.exponent, sigZ, kGuardBits);
  if (sigZ == 0) return {};

  // Normalise after a cancelled leading bit: lift it back to kAddLeadingBit.
  const int lift = std::countl_zero(sigZ) - (63 - kAddLeadingBit);
  return detail::RoundToNearest(negative, a.exponent - lift, sigZ << lift, kGuardBits);
}

inline Result Sub(Real6 a, Real6 b) {
  return Add(a, Negate(b));
}

R6_FORCE_INLINE inline Result Mul(Real6 a, Real6 b) {
  if (a.IsZero() || b.IsZero()) return {};
  const bool negative = a.negative != b.negative;

  // The 79- or 80-bit product, cut to its top 63 or 64 bits: what falls off never decides a tie
  // away from zero. The product is below (2^40 - 1)^2, so m stays below 2^64 - 2^25.
  const unsigned __int128 product =
      static_cast<unsigned __int128>(a.significand) * static_cast<unsigned __int128>(b.significand);
  const std::int32_t exponent = a.exponent + b.exponent - kExponentBias;
  constexpr int kCut = 2 * kSignificandBits - 64;
  const auto m = static_cast<std::uint64_t>(product >> kCut);  // leading bit 62 or 63
  if (m >> 63) return detail::RoundToNearest(negative, exponent + 1, m, detail::kMaxRoundShift + 1);
  return detail::RoundToNearest(negative, exponent, m, detail::kMaxRoundShift);
}

R6_FORCE_INLINE inline Result Div(Real6 a, Real6 b) {
  if (b.IsZero()) return {Real6{}, Status::rsDivisionByZero};
  if (a.IsZero()) return {};
  const bool negative = a.negative != b.negative;

  // q = floor(sigA * 2^41 / sigB), 41 or 42 bits: a double quotient is within one of it, and the
  // remainder, small and exact modulo 2^64, corrects it.
  constexpr int kScale = kSignificandBits + 1;
  const std::uint64_t sigA = a.significand;
  const std::uint64_t sigB = b.significand;
  // The scaling by 2^41 goes on the divisor (sigA / (sigB * 2^-41), the same exact operands and
  // so the same rounded quotient), off the dividend's path; the conversions go through the signed
  // type (every value is below 2^42), which the processor converts in one instruction.
  const double quotient = static_cast<double>(static_cast<std::int64_t>(sigA)) /
                          (static_cast<double>(static_cast<std::int64_t>(sigB)) * 0x1p-41);
  auto q = static_cast<std::uint64_t>(static_cast<std::int64_t>(quotient));
  auto remainder = static_cast<std::int64_t>((sigA << kScale) - q * sigB);
  while (remainder < 0) {
    --q;
    remainder += static_cast<std::int64_t>(sigB);
  }
  while (remainder >= static_cast<std::int64_t>(sigB)) {
    ++q;
    remainder -= static_cast<std::int64_t>(sigB);
  }

  // q * 2^-41 * 2^(a's exponent - b's), with q's leading bit at 40 or 41.
  const std::int32_t exponent = a.exponent - b.exponent + kExponentBias - 1;
  if (q >> kScale) return detail::RoundToNearest(negative, exponent + 1, q, 2);
  return detail::RoundToNearest(negative, exponent, q, 1);
}

inline int Compare(Real6 a, Real6 b) {
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  const std::uint64_t keyA = detail::MagnitudeKey(a);
  const std::uint64_t keyB = detail::MagnitudeKey(b);
  const int order = (keyA > keyB) - (keyA < keyB);
  return a.negative ? -order : order;
}

inline bool operator<(Real6 a, Real6 b) {
  return Compare(a, b) < 0;
}

inline Result Sqrt(Real6 a) {
  if (a.IsZero()) return {};
  if (a.negative) return {Real6{}, Status::rsSqrtDomain};

  // The double square root is correctly rounded to 53 bits, so its rounding to 40 bits is the
  // correct one unless it lands exactly on a midpoint between two Real6 neighbours. The exact root
  // is never such a midpoint (an odd 41-bit number squared has more than 40 significant bits), so
  // there the sign of r * r - a, exact through a fused multiply-add, tells the side: a root below
  // the midpoint takes the double just under it.
  const double d = detail::DoubleOf(a);
  const double r = std::sqrt(d);
  auto bits = std::bit_cast<std::uint64_t>(r);
  if ((bits & detail::kDoubleDroppedMask) == detail::kDoubleDroppedHalf) [[unlikely]]
    if (std::fma(r, r, -d) > 0) --bits;
  return detail::RoundDoubleBits(bits);
}

inline Result Sin(Real6 a) {
  const double x = detail::DoubleOf(a);
  return detail::RoundFunction(x, std::sin(x), detail::SinNearMidpoint);
}

inline Result Cos(Real6 a) {
  const double x = detail::DoubleOf(a);
  return detail::RoundFunction(x, std::cos(x), detail::CosNearMidpoint);
}

inline Result ArcTan(Real6 a) {
  const double x = detail::DoubleOf(a);
  return detail::RoundFunction(x, std::atan(x), detail::ArcTanNearMidpoint);
}

inline Result Exp(Real6 a) {
  const double x = detail::DoubleOf(a);
  return detail::RoundFunction(x, std::exp(x), detail::ExpNearMidpoint);
}

inline Result Ln(Real6 a) {
  if (a.IsZero() || a.negative) return {Real6{}, Status::rsLogDomain};
  const double x = detail::DoubleOf(a);
  return detail::RoundFunction(x, std::log(x), detail::LnNearMidpoint);
}

}  // namespace r6

#undef R6_FORCE_INLINE
