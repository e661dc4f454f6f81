// The double form of Real6: every Real6 is a double exactly, and these operations take and give
// Real6 values as those doubles, with exactly the values and statuses of the Real6 operations.
// The evaluator keeps its value stack in this form: values move as one register, feed the double
// functions as they are, and each operation is the processor's double operation followed by one
// rounding to 40 bits on the result's bits. A zero may come as -0.0; it stands for the one zero.
// A quiet not-a-number operand of the four arithmetic operations (the evaluator's mark of a
// missing operand) gives a status other than rsOk, whatever the other operand.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "real6/real6.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Forces an operation into its caller, as real6_kernels.h does for the evaluator's loops.
#define R6_FORCE_INLINE [[gnu::always_inline]]

namespace r6 {

struct DoubleResult {
  double value = 0;
  Status status = Status::rsOk;
};

inline double ToDoubleForm(Real6 a) {
  return detail::DoubleOf(a);
}

// The Real6 a double form stands for: its fields read from the double's, which holds it exactly.
inline Real6 FromDoubleForm(double d) {
  const auto bits = std::bit_cast<std::uint64_t>(d);
  if ((bits << 1) == 0) return {};  // either zero
  return Real6{
      ((bits >> detail::kDoubleDroppedBits) & (detail::kLeadingBit - 1)) | detail::kLeadingBit,
      static_cast<std::int32_t>((bits >> detail::kDoubleFractionBits) & 0x7FF) -
          (detail::kDoubleBias - kExponentBias),
      (bits >> 63) != 0};
}

namespace detail {

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
// The exponent field of the smallest Real6, and the span of the fields of all of them.
constexpr std::uint64_t kLowestField =
    static_cast<std::uint64_t>(kDoubleBias - kExponentBias + kMinExponent) << kDoubleFractionBits;
constexpr std::uint64_t kFieldSpan = static_cast<std::uint64_t>(kMaxExponent - kMinExponent + 1)
                                     << kDoubleFractionBits;

// A double form of Real6 `a` from a Result.
inline DoubleResult DoubleFormOf(Result r) {
  return {DoubleOf(r.value), r.status};
}

// The Real6 operations for the rare double result on a midpoint (real6_double_form.cpp): calls,
// so that the inline operations stay small.
DoubleResult MulOnMidpoint(double a, double b);
// AddInDoubleForm of operands whose exponents differ by more than 8, or with a zero. A
// not-a-number operand gives rsOverflow, as it does on every path of the operations here.
DoubleResult AddApart(double a, double b);
DoubleResult DivOnMidpoint(double a, double b);
// DivInDoubleForm of a quotient whose rounding leaves the Real6 range: rsDivisionByZero for a
// divisor 0, else as RoundToDoubleForm.
DoubleResult DivOutOfRange(double quotient, double b);
DoubleResult SqrtOnMidpoint(double a);

// True when a correctly rounded double result lies exactly on a Real6 midpoint: only then may the
// exact result lie on the other side of it, and the Real6 operation must decide.
inline bool IsOnMidpoint(double y) {
  return (std::bit_cast<std::uint64_t>(y) & kDoubleDroppedMask) == kDoubleDroppedHalf;
}

}  // namespace detail

namespace detail {

// y with half of the last kept place of 40 bits added to its bits and the dropped bits cleared:
// the rounding to nearest, ties away from zero, of a finite y, a carry going on into the exponent
// field as it should (the sign bit, above, is never reached). On x86-64 the two steps run in the
// vector unit, where y already is: a round trip through an integer register would double the
// latency of every operation of the walk.
inline double RoundBits(double y) {
#if defined(__SSE2__)
  const __m128i bits = _mm_castpd_si128(_mm_set_sd(y));
  const __m128i rounded = _mm_and_si128(
      _mm_add_epi64(bits, _mm_set1_epi64x(static_cast<long long>(kDoubleDroppedHalf))),
      _mm_set1_epi64x(static_cast<long long>(~kDoubleDroppedMask)));
  return _mm_cvtsd_f64(_mm_castsi128_pd(rounded));
#else
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(y) + kDoubleDroppedHalf) &
                               ~kDoubleDroppedMask);
#endif
}

// RoundToDoubleForm of a y whose rounding leaves the Real6 range or that is not finite.
DoubleResult RoundOutOfRange(double y);

}  // namespace detail

namespace detail {

// True when a rounded y lies outside the Real6 range (or is not finite). The test reads the
// exponent field from the upper half of a copy of the bits, off the path of the value: with the
// sign shifted out the field is on top, so one subtraction and one comparison with the fields of
// the range tell it, each with a 32-bit constant.
inline bool IsOutOfRange(double rounded) {
  constexpr int kHalf = 32;
  const auto upper = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(rounded) >> kHalf);
  constexpr auto kLowest = static_cast<std::uint32_t>(kLowestField >> (kHalf - 1));
  constexpr auto kSpan = static_cast<std::uint32_t>(kFieldSpan >> (kHalf - 1));
  return static_cast<std::uint32_t>((upper << 1) - kLowest) >= kSpan;
}

}  // namespace detail

// Rounds y to the nearest Real6 (ties away from zero), as RoundDoubleBits: rsOverflow above the
// largest magnitude (or not finite), 0 below the smallest.
R6_FORCE_INLINE inline DoubleResult RoundToDoubleForm(double y) {
  const double rounded = detail::RoundBits(y);
  if (detail::IsOutOfRange(rounded)) [[unlikely]]
    return detail::RoundOutOfRange(y);
  return {rounded};
}

namespace detail {

// True when the exponents of a and b differ by at most 8, so that nothing of the smaller operand
// of their sum or difference falls below Add's 8 guard bits. The test takes the difference of
// the operands' bits with the sign shifted out (the signs do not count), which has the difference
// of the exponent fields on top: shifted down it is that difference or one less, so a result
// within -8..7 means exponents at most 8 apart (it refuses a few pairs exactly 8 apart, which
// AddApart then adds alike). Taken modulo 2^64, the difference could only come back into that
// band for fields some 2000 apart, which no two Real6 have.
inline bool AreExponentsClose(double a, double b) {
  constexpr std::int64_t kKeptBelow = 8;  // the guard bits of Add
  const std::uint64_t difference =
      (std::bit_cast<std::uint64_t>(a) - std::bit_cast<std::uint64_t>(b)) << 1;
  const std::int64_t fields = static_cast<std::int64_t>(difference) >> (kDoubleFractionBits + 1);
  return static_cast<std::uint64_t>(fields + kKeptBelow) < 2 * kKeptBelow;
}

}  // namespace detail

// Add, Sub: when the exponents are close (AreExponentsClose) the exact sum, at most 49 bits wide,
// is exact in double: one rounding gives Add's value. Otherwise (or for a zero operand) AddApart
// does the alignment of Add.
R6_FORCE_INLINE inline DoubleResult AddInDoubleForm(double a, double b) {
  if (!detail::AreExponentsClose(a, b)) [[unlikely]]
    return detail::AddApart(a, b);
  return RoundToDoubleForm(a + b);
}

R6_FORCE_INLINE inline DoubleResult SubInDoubleForm(double a, double b) {
  if (!detail::AreExponentsClose(a, b)) [[unlikely]]
    return detail::AddApart(a, -b);
  return RoundToDoubleForm(a - b);
}

// Mul, Div: the double operation is correctly rounded to 53 bits, so its rounding to 40 bits is
// the correct one (Mul's and Div's) unless it lands exactly on a midpoint, where the Real6
// operation decides.
R6_FORCE_INLINE inline DoubleResult MulInDoubleForm(double a, double b) {
  const double product = a * b;
  if (detail::IsOnMidpoint(product)) [[unlikely]]
    return detail::MulOnMidpoint(a, b);
  return RoundToDoubleForm(product);
}

// A divisor 0 gives an infinite or not-a-number quotient, never on a midpoint and always out of
// range: DivOutOfRange, off the fast path, tells the division by zero from an overflow.
R6_FORCE_INLINE inline DoubleResult DivInDoubleForm(double a, double b) {
  const double quotient = a / b;
  if (detail::IsOnMidpoint(quotient)) [[unlikely]]
    return detail::DivOnMidpoint(a, b);
  const double rounded = detail::RoundBits(quotient);
  if (detail::IsOutOfRange(rounded)) [[unlikely]]
    return detail::DivOutOfRange(quotient, b);
  return {rounded};
}

// Sqrt and the functions computed in double, on the double form itself. A zero of either sign
// has itself as its root, which the rounding keeps.
R6_FORCE_INLINE inline DoubleResult SqrtInDoubleForm(double a) {
  if (a < 0) return {0, Status::rsSqrtDomain};
#if defined(__SSE2__)
  // The processor's root of a value known not negative, without the library's test for errno.
  const double r = _mm_cvtsd_f64(_mm_sqrt_sd(_mm_set_sd(a), _mm_set_sd(a)));
#else
  const double r = std::sqrt(a);
#endif
  if (detail::IsOnMidpoint(r)) [[unlikely]]
    return detail::SqrtOnMidpoint(a);
  // The root of a Real6 lies within 2^-64..2^64, and so does its rounding: no range test.
  return {detail::RoundBits(r)};
}

namespace detail {

// A function's value y at x in double form, or recomputed by `nearMidpoint` as RoundFunction.
inline DoubleResult RoundFunctionToDoubleForm(double x, double y, Result (*nearMidpoint)(double)) {
  const auto bits = std::bit_cast<std::uint64_t>(y);
  if (IsNearMidpoint(bits)) [[unlikely]] {
    const auto field = (bits >> kDoubleFractionBits) & 0x7FF;
    if (field != 0 && field != 0x7FF) return DoubleFormOf(nearMidpoint(x == 0 ? 0.0 : x));
  }
  return RoundToDoubleForm(y);
}

}  // namespace detail

inline DoubleResult SinInDoubleForm(double a) {
  return detail::RoundFunctionToDoubleForm(a, std::sin(a), detail::SinNearMidpoint);
}

inline DoubleResult CosInDoubleForm(double a) {
  return detail::RoundFunctionToDoubleForm(a, std::cos(a), detail::CosNearMidpoint);
}

inline DoubleResult ArcTanInDoubleForm(double a) {
  return detail::RoundFunctionToDoubleForm(a, std::atan(a), detail::ArcTanNearMidpoint);
}

inline DoubleResult ExpInDoubleForm(double a) {
  return detail::RoundFunctionToDoubleForm(a, std::exp(a), detail::ExpNearMidpoint);
}

inline DoubleResult LnInDoubleForm(double a) {
  if (!(a > 0)) return {0, Status::rsLogDomain};
  return detail::RoundFunctionToDoubleForm(a, std::log(a), detail::LnNearMidpoint);
}

}  // namespace r6

#undef R6_FORCE_INLINE
