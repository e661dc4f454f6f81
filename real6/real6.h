// Real6: the calculator's 48-bit floating-point number. Six bytes in memory: byte 0 the exponent e
// biased by 129 (0 means zero), bytes 1..4 fraction bits 0..31 least significant first, byte 5
// fraction bits 32..38 in bits 0..6 and the sign in bit 7. The value is
// (-1)^sign * (1 + fraction / 2^39) * 2^(e - 129): 40 significant bits, 2^-128 up to about
// 1.7e38, no infinity and no NaN.
//
// Values are kept unpacked (sign, exponent, significand with its leading bit) so that the
// arithmetic runs in registers; the bytes are made only where they are asked for. The four
// operations, the comparison and the fast paths of the functions are inline at the end of this
// header; the other families live in real6_pack.cpp, real6_int.cpp, real6_functions.cpp,
// real6_format.cpp and real6_parse.cpp.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace r6 {

struct Real6 {
  // Zero: significand 0, exponent 0, not negative. Otherwise significand in [2^39, 2^40) and
  // exponent (biased) in 1..255.
  std::uint64_t significand = 0;
  std::int32_t exponent = 0;
  bool negative = false;

  bool IsZero() const { return significand == 0; }
  friend bool operator==(const Real6&, const Real6&) = default;
};

using Real6Bytes = std::array<std::uint8_t, 6>;

Real6Bytes ToBytes(Real6 a);
Real6 FromBytes(const Real6Bytes& bytes);

// Exact conversions. FromInteger is exact for |v| < 2^40 and rounds (nearest, ties away) beyond.
Real6 FromInteger(std::int64_t v);
// The exact value as a double (every Real6 is one).
double ToDouble(Real6 a);
// What an operation met on its way. The value of a failed operation is defined (0) but the caller
// reports the status instead of using it.
enum class Status : std::uint8_t {
  rsOk,
  rsDivisionByZero,
  rsOverflow,
  rsLogDomain,   // LN of a value <= 0
  rsSqrtDomain,  // SQRT of a negative value
  rsIntRange,    // ROUND or TRUNC outside the signed 32-bit range
};

struct Result {
  Real6 value;
  Status status = Status::rsOk;
};

// The Real6 nearest to d (ties away from zero); out-of-range (or not finite) gives status
// rsOverflow, below the smallest magnitude 0. For tests, constants and the functions' last
// step: the arithmetic never goes through double.
Result FromDouble(double d);
// The same for a long double.
Result FromLongDouble(long double d);

// Arithmetic: exact result rounded to 40 bits, nearest, ties away from zero; addition with 8 guard
// bits. Underflow gives 0 without a status. Defined inline below, always inlined, so that the
// evaluator's loops keep their operands in registers.
//
// Add and Sub: the operand with the larger exponent fixes a register of its 40 bits and 8 guard
// bits; the other is shifted right by the exponent difference and what falls below the guard bits
// is dropped; the exact sum is then normalised and rounded. From an exponent difference of 41 on
// the larger operand comes back unchanged. An exact zero sum is +0.
inline Result Add(Real6 a, Real6 b);
inline Result Sub(Real6 a, Real6 b);
inline Result Mul(Real6 a, Real6 b);
inline Result Div(Real6 a, Real6 b);  // b = 0 gives rsDivisionByZero

// Exact comparison: negative, zero or positive as a < b, a == b, a > b.
inline int Compare(Real6 a, Real6 b);
inline bool operator<(Real6 a, Real6 b) {
  return Compare(a, b) < 0;
}

inline Real6 Negate(Real6 a);  // a zero stays zero
inline Real6 Abs(Real6 a);

// The Real6 nearest to pi (3.1415926535883 to 14 digits) and to e = Exp(1).
Real6 Pi();
Real6 E();

// Functions of the evaluator, each rounded once to 40 bits. The square root and the functions
// computed in double are inline below: their fast path (the double function, its rounding and the
// test that no rounding boundary is near) runs in the evaluator's registers, only the rare
// recomputation near a boundary is a call.
Result Sqr(Real6 a);
inline Result Sqrt(Real6 a);
inline Result Sin(Real6 a);
inline Result Cos(Real6 a);
inline Result ArcTan(Real6 a);
inline Result Exp(Real6 a);
inline Result Ln(Real6 a);
Result Power(Real6 a, Real6 b);  // Exp(b * Ln(a)), each step rounded
Real6 Int(Real6 a);              // truncated toward zero, no range limit
Real6 Frac(Real6 a);             // a - Int(a)
Result Round(Real6 a);           // half away from zero, signed 32-bit range
Result Trunc(Real6 a);           // toward zero, signed 32-bit range

// ---- Text forms -------------------------------------------------------------------------------

// Scientific text of width w: sign (blank or "-"), n = clamp(w - 6, 2, 11) significant digits,
// "E", exponent sign, two exponent digits; padded with blanks in front to w. w = 17 gives
// " 3.1415926536E+00".
std::string FormatScientific(Real6 a, int width);
// Fixed text of width w with d decimals (0..11), padded in front to w, never cut.
std::string FormatFixed(Real6 a, int width, int decimals);
// Decimal digits, "-" in front of a negative value, no blanks.
std::string FormatInteger(std::int64_t v);

// Number text to Real6: leading blanks, optional sign, digits with an optional point, optional
// exponent E/e with an integer in -63..63; the whole text must be used. On failure the value is 0
// and `errorPosition` is the 1-based position of the failing character (length + 1 when the text
// ended too early or the value is out of range).
struct ParseResult {
  Real6 value;
  bool ok = false;
  std::size_t errorPosition = 0;
};
ParseResult ParseNumber(std::string_view text);

// A typed real: the token (already cut from the line, no blanks) converted as ParseNumber from the
// sign on. False when it does not convert.
[[nodiscard]] bool ParseTypedReal(std::string_view token, Real6& value);
// A typed integer: optional sign, then decimal digits or "$" and hexadecimal digits; the value must
// lie in the signed 32-bit range and in [low, high]. False otherwise.
[[nodiscard]] bool ParseTypedInteger(std::string_view token, std::int64_t low, std::int64_t high,
                                     std::int64_t& value);

// ---- Inline arithmetic -------------------------------------------------------------------------

namespace detail {

constexpr std::int32_t kMinExponent = 1;
constexpr std::int32_t kMaxExponent = 255;
constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 39;

// The one normalise-round-pack step every operation ends in. `m` has its leading bit at bit 63 and
// the value is m * 2^(exponent - 129 - 63); bits below bit 23 may be truncated already, since a
// tie away from zero needs only the first dropped bit. Rounds to 40 bits, nearest, ties away;
// gives rsOverflow (value 0) above the largest magnitude and 0 below the smallest.
inline Result RoundPack(bool negative, std::int32_t exponent, std::uint64_t m) {
  std::uint64_t significand = (m >> 24) + ((m >> 23) & 1);
  const auto carry = static_cast<int>(significand >> 40);  // rounded up to 2^40
  significand >>= carry;
  exponent += carry;
  if (static_cast<std::uint32_t>(exponent - kMinExponent) >
      static_cast<std::uint32_t>(kMaxExponent - kMinExponent)) {
    if (exponent > kMaxExponent) return {Real6{}, Status::rsOverflow};
    return {};
  }
  return {Real6{significand, exponent, negative}};
}

// The same for a register `m` whose leading bit is bit 39 + `shift` (1 <= shift <= 24, m below
// 2^64 - 2^23), so that the value is m * 2^(exponent - 129 - 39 - shift): the short path of the
// operations whose leading bit lies in one of two known places.
inline Result RoundShift(bool negative, std::int32_t exponent, std::uint64_t m, int shift) {
  std::uint64_t significand = (m + (std::uint64_t{1} << (shift - 1))) >> shift;
  if (significand >> 40) {
    significand >>= 1;
    ++exponent;
  }
  if (exponent > kMaxExponent) return {Real6{}, Status::rsOverflow};
  if (exponent < kMinExponent) return {};
  return {Real6{significand, exponent, negative}};
}

// The exact value as a double, as ToDouble: its fields are built directly, every Real6 being a
// normal double.
inline double DoubleOf(Real6 a) {
  if (a.IsZero()) return 0.0;
  const std::uint64_t bits = (static_cast<std::uint64_t>(a.negative) << 63) |
                             (static_cast<std::uint64_t>(a.exponent - 129 + 1023) << 52) |
                             ((a.significand - kLeadingBit) << 13);
  return std::bit_cast<double>(bits);
}

// The Real6 nearest to the double with these bits (ties away from zero), as FromDouble: the
// functions' last step, inline so that their fast path makes no further call.
inline Result RoundDoubleBits(std::uint64_t bits) {
  const auto field = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
  if (field == 0x7FF) return {Real6{}, Status::rsOverflow};  // infinity or NaN
  if (field == 0) return {};  // zero, or far below the smallest Real6
  const std::uint64_t m = ((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52))
                          << 11;
  return RoundPack((bits >> 63) != 0, field - 1023 + 129, m);
}

// Double results of a function closer than this many units of their last place to a Real6
// midpoint are recomputed: the double functions err by less than one unit.
constexpr std::int64_t kDoubleMargin = 8;

// True when a double approximation y of a function lies far enough from every Real6 rounding
// boundary (a midpoint between two neighbours) that its rounding to 40 bits is the correct one.
inline bool IsSafeToRound(std::uint64_t bits) {
  const auto field = (bits >> 52) & 0x7FF;
  if (field == 0 || field == 0x7FF) return true;  // zero, below the range, or not finite
  const auto dropped = static_cast<std::int64_t>(bits & 0x1FFF);  // the 13 bits below the 40
  const std::int64_t distance = dropped - 0x1000;
  return distance > kDoubleMargin || distance < -kDoubleMargin;
}

// The recomputations of a function at `x` whose double value came too close to a midpoint
// (real6_functions.cpp): in long double, or as an exact leading part and a separate tail.
Result SinNearMidpoint(double x);
Result CosNearMidpoint(double x);
Result ArcTanNearMidpoint(double x);
Result ExpNearMidpoint(double x);
Result LnNearMidpoint(double x);

// A function's value y at x rounded to Real6, or recomputed by `nearMidpoint`.
inline Result RoundFunction(double x, double y, Result (*nearMidpoint)(double)) {
  const auto bits = std::bit_cast<std::uint64_t>(y);
  if (IsSafeToRound(bits)) [[likely]]
    return RoundDoubleBits(bits);
  return nearMidpoint(x);
}

// Magnitude order key: exponent above the significand; zero gives 0.
inline std::uint64_t MagnitudeKey(Real6 a) {
  return (static_cast<std::uint64_t>(a.exponent) << 40) | a.significand;
}

}  // namespace detail

inline Real6 Negate(Real6 a) {
  if (!a.IsZero()) a.negative = !a.negative;
  return a;
}

inline Real6 Abs(Real6 a) {
  a.negative = false;
  return a;
}

[[gnu::always_inline]] inline Result Add(Real6 a, Real6 b) {
  if (b.IsZero()) return {a};
  if (a.IsZero()) return {b};

  // Align: a gets the larger exponent and fixes the register of 40 bits and 8 guard bits.
  if (a.exponent < b.exponent) std::swap(a, b);
  const std::int32_t shift = a.exponent - b.exponent;
  if (shift >= 41) return {a};
  const std::uint64_t sigA = a.significand << 8;
  const std::uint64_t sigB = (b.significand << 8) >> shift;

  // Operate on the magnitudes; the register's leading bit is bit 47, a carry makes it bit 48.
  if (a.negative == b.negative) {
    const std::uint64_t sigZ = sigA + sigB;
    if (sigZ >> 48) return detail::RoundShift(a.negative, a.exponent + 1, sigZ, 9);
    return detail::RoundShift(a.negative, a.exponent, sigZ, 8);
  }
  bool negative = a.negative;
  std::uint64_t sigZ;
  if (sigA >= sigB) {
    sigZ = sigA - sigB;
  } else {
    sigZ = sigB - sigA;
    negative = !negative;
  }
  if (sigZ >> 47) return detail::RoundShift(negative, a.exponent, sigZ, 8);
  if (sigZ == 0) return {};

  // Normalise after a cancelled leading bit.
  const int zeros = std::countl_zero(sigZ);
  return detail::RoundPack(negative, a.exponent + 16 - zeros, sigZ << zeros);
}

inline Result Sub(Real6 a, Real6 b) {
  return Add(a, Negate(b));
}

[[gnu::always_inline]] inline Result Mul(Real6 a, Real6 b) {
  if (a.IsZero() || b.IsZero()) return {};
  const bool negative = a.negative != b.negative;

  // The 79- or 80-bit product; its lowest 15 or 16 bits never decide a tie away from zero.
  const unsigned __int128 product =
      static_cast<unsigned __int128>(a.significand) * static_cast<unsigned __int128>(b.significand);
  const std::int32_t exponent = a.exponent + b.exponent - 129;
  const auto m = static_cast<std::uint64_t>(product >> 16);  // leading bit 62 or 63
  if (m >> 63) return detail::RoundShift(negative, exponent + 1, m, 24);
  return detail::RoundShift(negative, exponent, m, 23);
}

[[gnu::always_inline]] inline Result Div(Real6 a, Real6 b) {
  if (b.IsZero()) return {Real6{}, Status::rsDivisionByZero};
  if (a.IsZero()) return {};
  const bool negative = a.negative != b.negative;

  // q = floor(sigA * 2^41 / sigB), 41 or 42 bits: a double quotient is within one of it, and the
  // remainder, small and exact modulo 2^64, corrects it.
  const std::uint64_t sigA = a.significand;
  const std::uint64_t sigB = b.significand;
  // The scaling by 2^41 goes on the divisor (sigA / (sigB * 2^-41), the same exact operands and
  // so the same rounded quotient), off the dividend's path; the conversions go through the signed
  // type (every value is below 2^42), which the processor converts in one instruction.
  const double quotient = static_cast<double>(static_cast<std::int64_t>(sigA)) /
                          (static_cast<double>(static_cast<std::int64_t>(sigB)) * 0x1p-41);
  auto q = static_cast<std::uint64_t>(static_cast<std::int64_t>(quotient));
  auto remainder = static_cast<std::int64_t>((sigA << 41) - q * sigB);
  while (remainder < 0) {
    --q;
    remainder += static_cast<std::int64_t>(sigB);
  }
  while (remainder >= static_cast<std::int64_t>(sigB)) {
    ++q;
    remainder -= static_cast<std::int64_t>(sigB);
  }

  const std::int32_t exponent = a.exponent - b.exponent + 128;
  if (q >> 41) return detail::RoundShift(negative, exponent + 1, q, 2);
  return detail::RoundShift(negative, exponent, q, 1);
}

inline int Compare(Real6 a, Real6 b) {
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  const std::uint64_t keyA = detail::MagnitudeKey(a);
  const std::uint64_t keyB = detail::MagnitudeKey(b);
  const int order = (keyA > keyB) - (keyA < keyB);
  return a.negative ? -order : order;
}

// ---- Inline functions ---------------------------------------------------------------------------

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
  if ((bits & 0x1FFF) == 0x1000) [[unlikely]]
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
