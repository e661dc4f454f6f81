// Real6: the calculator's 48-bit floating-point number. Six bytes in memory: byte 0 the exponent e
// biased by 129 (0 means zero), bytes 1..4 fraction bits 0..31 least significant first, byte 5
// fraction bits 32..38 in bits 0..6 and the sign in bit 7. The value is
// (-1)^sign * (1 + fraction / 2^39) * 2^(e - 129): 40 significant bits, 2^-128 up to about
// 1.7e38, no infinity and no NaN.
//
// Values are kept unpacked (sign, exponent, significand with its leading bit) so that the
// arithmetic runs in registers; the bytes are made only where they are asked for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
// The Real6 nearest to d (ties away from zero); out-of-range gives status rsOverflow.
// For tests and constants only: the arithmetic never goes through double.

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

Result FromDouble(double d);

// Arithmetic: exact result rounded to 40 bits, nearest, ties away from zero; addition with 8 guard
// bits as the PC's software real did. Underflow gives 0 without a status.
Result Add(Real6 a, Real6 b);
Result Sub(Real6 a, Real6 b);
Result Mul(Real6 a, Real6 b);
Result Div(Real6 a, Real6 b);

// Exact comparison: negative, zero or positive as a < b, a == b, a > b.
int Compare(Real6 a, Real6 b);
inline bool operator<(Real6 a, Real6 b) { return Compare(a, b) < 0; }

Real6 Negate(Real6 a);  // a zero stays zero
Real6 Abs(Real6 a);

// Functions of the evaluator, each rounded once to 40 bits.
Result Sqr(Real6 a);
Result Sqrt(Real6 a);
Result Sin(Real6 a);
Result Cos(Real6 a);
Result ArcTan(Real6 a);
Result Exp(Real6 a);
Result Ln(Real6 a);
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

}  // namespace r6
