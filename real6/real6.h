// Real6: the calculator's 48-bit floating-point number. Six bytes in memory: byte 0 the exponent e
// biased by kExponentBias = 129 (0 means zero), bytes 1..4 fraction bits 0..31 least significant
// first, byte 5 fraction bits 32..38 in bits 0..6 and the sign in bit 7. The value is
// (-1)^sign * (1 + fraction / 2^39) * 2^(e - 129): kSignificandBits = 40 significant bits, from
// 2^-128 up to about 1.7e38, no infinity and no NaN.
//
// Values are kept unpacked (sign, exponent, significand with its leading bit) so that the
// arithmetic runs in registers; the bytes are made only where they are asked for. This header
// holds the type, its statuses and the contract of every operation. The four operations, the
// comparison and the fast paths of the functions are inline, in real6_kernels.h, which this header
// includes at its end; the other families live in real6_pack.cpp, real6_int.cpp,
// real6_functions.cpp, real6_format.cpp and real6_parse.cpp.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace r6 {

// ---- Layout -----------------------------------------------------------------------------------

// The stored exponent of the values in [1, 2).
constexpr std::int32_t kExponentBias = 129;
// The smallest and largest stored exponent of a value other than zero.
constexpr std::int32_t kMinExponent = 1;
constexpr std::int32_t kMaxExponent = 255;
// Significant bits, the leading one included, and the fraction bits stored below it.
constexpr int kSignificandBits = 40;
constexpr int kFractionBits = kSignificandBits - 1;
// The width of the scientific text that shows every value with 11 significant digits
// (" 3.1415926536E+00"): the width of the results and of the work files' numbers.
constexpr int kScientificWidth = 17;

struct Real6 {
  // Zero: significand 0, exponent 0, not negative. Otherwise significand in
  // [2^kFractionBits, 2^kSignificandBits) and exponent in kMinExponent..kMaxExponent.
  std::uint64_t significand = 0;
  std::int32_t exponent = 0;
  bool negative = false;

  constexpr bool IsZero() const { return significand == 0; }
  friend bool operator==(const Real6&, const Real6&) = default;
};

using Real6Bytes = std::array<std::uint8_t, 6>;

Real6Bytes ToBytes(Real6 a);
Real6 FromBytes(const Real6Bytes& bytes);

// ---- Statuses ---------------------------------------------------------------------------------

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

// ---- Conversions ------------------------------------------------------------------------------

// Every rounding to Real6 is to the nearest value, ties away from zero; a result above the largest
// magnitude gives rsOverflow (value 0), one below the smallest gives 0 without a status.

// Exact for |v| < 2^40, rounded beyond.
Real6 FromInteger(std::int64_t v);
// The exact value as a double (every Real6 is one). Inline: the plots convert every value read.
inline double ToDouble(Real6 a);
// The Real6 nearest to d; not finite gives rsOverflow. For tests, constants and the functions' last
// step: the arithmetic never goes through double.
Result FromDouble(double d);
// The same for a long double.
Result FromLongDouble(long double d);

// ---- Arithmetic -------------------------------------------------------------------------------

// The exact result rounded to 40 bits; addition with 8 guard bits. Inline, so that the evaluator's
// loops keep their operands in registers.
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
inline bool operator<(Real6 a, Real6 b);

inline Real6 Negate(Real6 a);  // a zero stays zero
inline Real6 Abs(Real6 a);

// ---- Functions --------------------------------------------------------------------------------

// The Real6 nearest to pi (3.1415926535883 to 14 digits) and to e = Exp(1).
Real6 Pi();
Real6 E();

// Functions of the evaluator, each rounded once to 40 bits. The square root and the functions
// computed in double are inline: their fast path (the double function, its rounding and the test
// that no rounding boundary is near) runs in the evaluator's registers, only the rare recomputation
// near a boundary is a call.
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
// "E", exponent sign, two exponent digits; padded with blanks in front to w. w = kScientificWidth
// gives " 3.1415926536E+00".
std::string FormatScientific(Real6 a, int width);
// Fixed text of width w with d decimals (0..11), padded in front to w, never cut.
std::string FormatFixed(Real6 a, int width, int decimals);

// The decimal digits both real text forms are made from: the first 12 significant digits of |a|,
// truncated, as one integer, the decimal exponent of the first (0 and exponent 0 for zero), and
// the sign. Made once, they give every text form of the value, each the same as the Format call's.
struct DecimalDigits {
  std::uint64_t significand = 0;  // 10^11..10^12 - 1, or 0
  std::int32_t exponent = 0;
  bool negative = false;
};
DecimalDigits MakeDecimalDigits(Real6 a);
// FormatScientific and FormatFixed of the digits' value, appended to `out`.
void AppendScientific(std::string& out, const DecimalDigits& digits, int width);
void AppendFixed(std::string& out, const DecimalDigits& digits, int width, int decimals);
// The scientific text of width kScientificWidth (which needs no padding) written at `text`.
void WriteScientific(char* text, const DecimalDigits& digits);
// Whether WriteScientific(text, MakeDecimalDigits(a)) writes the text of sign `negative`, the 11
// digits `shown` (as one integer, the first one's place 10^10) and the decimal exponent
// `exponent`: the answer of writing the text and comparing it, found mostly without making a's
// digits from scratch.
[[nodiscard]] bool IsScientificOf(Real6 a, bool negative, std::uint64_t shown, int exponent);
// The longest fixed text before its padding: a sign, 40 digits before the point (the largest
// value rounded up), the point and 11 decimals.
inline constexpr std::size_t kMaxFixedLength = 1 + 40 + 1 + 11;
// The fixed text with `decimals` decimals (0..11), unpadded, written at `text` (room for
// kMaxFixedLength bytes); returns its length.
std::size_t WriteFixed(char* text, const DecimalDigits& digits, int decimals);
namespace detail {
// By K (0..11): the least 12 digits whose rounding to K digits carries out of the first, those
// from 10^(K+1) - 5 units of digit K on: 10^12 - 5 * 10^(11 - K).
inline constexpr auto kCarryingDigits = [] {
  std::array<std::uint64_t, 12> least{};
  std::uint64_t unit = 100000000000ULL;  // of digit K
  for (auto& digits : least) {
    digits = 1000000000000ULL - 5 * unit;
    unit /= 10;
  }
  return least;
}();
}  // namespace detail
// The length WriteFixed gives, without writing the text: the digits before the point, of which
// there is one more when the rounding carries out of the first digit.
inline std::size_t FixedLength(const DecimalDigits& digits, int decimals) {
  decimals = std::clamp(decimals, 0, 11);
  int exponent = digits.exponent;
  const int k = exponent + 1 + decimals;  // the digits rounded to
  if (k >= 0 &&
      digits.significand >= detail::kCarryingDigits[static_cast<std::size_t>(std::min(k, 11))]) {
    ++exponent;
  }
  const int whole = exponent < 0 ? 1 : exponent + 1;
  return static_cast<std::size_t>((digits.negative ? 1 : 0) + whole +
                                  (decimals > 0 ? 1 + decimals : 0));
}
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
// The text of width kScientificWidth at `text`, when it is exactly WriteScientific's text of the
// value ParseTypedReal reads from it (after its blank): true with that value. False for every
// other text, `value` then unchanged; the reading of the work files tells why from the full
// steps. A few instructions a digit, for the work files' thousands of values.
[[nodiscard]] bool ReadWrittenScientific(const char* text, Real6& value);
// A typed integer: optional sign, then decimal digits or "$" and hexadecimal digits; the value must
// lie in the signed 32-bit range and in [low, high]. False otherwise.
[[nodiscard]] bool ParseTypedInteger(std::string_view token, std::int64_t low, std::int64_t high,
                                     std::int64_t& value);

}  // namespace r6

#include "real6/real6_kernels.h"
