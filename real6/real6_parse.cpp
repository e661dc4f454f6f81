// Number text to Real6, and the typed reals and integers of the dialogues.
//
// number  := blank* [sign] digit* ["." digit*] [("E" | "e") integer]
// integer := [sign] (digit+ | "$" hexdigit+)
// The mantissa needs a digit or a point. All digits, those after the point included, are read as
// one whole number in Real6 (value * 10 + digit, each step rounded), which is then scaled by one
// multiplication or division by the Real6 nearest to 10^|n|, n = exponent - digits after the point.
#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "real6/real6.h"
#include "real6/real6_double_form.h"

namespace r6 {
namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMaxDecimalExponent = 63;
// 10^38 is the largest power of ten below the largest Real6.
constexpr int kMaxPowerOfTen = 38;

using Uint128 = unsigned __int128;

// The Real6 nearest to 10^n, 0 <= n <= 38, from the exact integer.
constexpr Real6 NearestPowerOfTen(int n) {
  Uint128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  int bits = 0;
  while (bits < 128 && (p >> bits) != 0) ++bits;
  // Keep the top 63 bits; the bits below them never decide a tie away from zero.
  const auto m = bits > 63 ? static_cast<std::uint64_t>(p >> (bits - 63))
                           : static_cast<std::uint64_t>(p) << (63 - bits);
  return detail::RoundToNearest(false, kExponentBias - 1 + bits, m, detail::kMaxRoundShift).value;
}

// Made at compile time: building it at the first number read cost a run more than the reading.
constexpr std::array<Real6, kMaxPowerOfTen + 1> kNearestPowersOfTen = [] {
  std::array<Real6, kMaxPowerOfTen + 1> t{};
  for (int n = 0; n <= kMaxPowerOfTen; ++n) t[static_cast<std::size_t>(n)] = NearestPowerOfTen(n);
  return t;
}();
// The same in the double form, which the scaling multiplies or divides by.
constexpr std::array<double, kMaxPowerOfTen + 1> kPowersOfTenInDoubleForm = [] {
  std::array<double, kMaxPowerOfTen + 1> t{};
  for (std::size_t n = 0; n < t.size(); ++n) t[n] = detail::DoubleOf(kNearestPowersOfTen[n]);
  return t;
}();

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reading position over the text, 0-based; At gives '\0' past the end.
struct Cursor {
  std::string_view text;
  std::size_t position = 0;

  char At() const { return position < text.size() ? text[position] : '\0'; }
  bool AtEnd() const { return position >= text.size(); }
};

// What reading an integer gave: its value (saturated far beyond the 32-bit range) or the 0-based
// place of the fault (the text's length when it ended too early).
struct IntegerRead {
  std::int64_t value = 0;
  bool ok = false;
  std::size_t errorPlace = 0;
};

// integer := [sign] (digit+ | "$" hexdigit+), up to a character that is neither.
IntegerRead ReadInteger(Cursor& cursor) {
  constexpr std::int64_t kSaturation = std::int64_t{1} << 40;
  IntegerRead read;
  bool negative = false;
  if (cursor.At() == '+' || cursor.At() == '-') {
    negative = cursor.At() == '-';
    ++cursor.position;
  }
  const bool hex = cursor.At() == '$';
  if (hex) ++cursor.position;
  const int base = hex ? 16 : 10;
  const std::size_t first = cursor.position;
  std::int64_t magnitude = 0;
  while (!cursor.AtEnd()) {
    const int digit = hex ? HexValue(cursor.At()) : (IsDigit(cursor.At()) ? cursor.At() - '0' : -1);
    if (digit < 0) break;
    magnitude = std::min(magnitude * base + digit, kSaturation);
    ++cursor.position;
  }
  if (cursor.position == first) {
    read.errorPlace = cursor.position;
    return read;
  }
  read.value = negative ? -magnitude : magnitude;
  read.ok = true;
  return read;
}

ParseResult Fail(std::size_t place) {
  return {Real6{}, false, place + 1};
}

// The digits and the point of a number read so far: the whole number of the digits, as an exact
// integer while it stays below 2^kSignificandBits, where every step value * 10 + digit of Real6
// is exact, and in Real6 (`rounded`) from the digit that would reach it on.
struct Mantissa {
  std::int64_t exactWhole = 0;
  bool rounded = false;
  Real6 whole;
  bool overflow = false;  // a rounded step overflowed
  bool seen = false;      // a digit or the point
  bool sawPoint = false;
  std::int64_t fractionDigits = 0;
};

// Reads digits and at most one point while the whole number stays exact as an integer; stops
// at the digit that would pass that, or at any other character.
void ReadExactDigits(Cursor& cursor, Mantissa& mantissa) {
  constexpr std::int64_t kExactLimit = std::int64_t{1} << kSignificandBits;
  // Kept in locals, so that the runs are read in registers.
  const std::string_view text = cursor.text;
  std::size_t at = cursor.position;
  std::int64_t whole = 0;
  const auto readRun = [&] {
    while (at < text.size() && IsDigit(text[at]) && whole < kExactLimit / 10) {
      whole = whole * 10 + (text[at] - '0');
      ++at;
    }
  };
  readRun();
  if (at < text.size() && text[at] == '.') {
    mantissa.sawPoint = true;
    const std::size_t fractionStart = ++at;
    readRun();
    mantissa.fractionDigits = static_cast<std::int64_t>(at - fractionStart);
  }
  mantissa.seen = at > cursor.position;
  mantissa.exactWhole = whole;
  cursor.position = at;
}

// Reads the rest of the digits and at most one point, each digit a rounded Real6 step.
[[gnu::noinline]] void ReadRoundedDigits(Cursor& cursor, Mantissa& mantissa) {
  mantissa.whole = FromInteger(mantissa.exactWhole);
  mantissa.rounded = true;
  for (; !cursor.AtEnd(); ++cursor.position) {
    const char c = cursor.text[cursor.position];
    if (c == '.' && !mantissa.sawPoint) {
      mantissa.sawPoint = true;
    } else if (IsDigit(c)) {
      mantissa.fractionDigits += mantissa.sawPoint ? 1 : 0;
      const Result times = Mul(mantissa.whole, FromInteger(10));
      const Result plus = Add(times.value, FromInteger(c - '0'));
      mantissa.overflow =
          mantissa.overflow || times.status != Status::rsOk || plus.status != Status::rsOk;
      mantissa.whole = plus.value;
    } else {
      break;
    }
    mantissa.seen = true;
  }
}

// whole * 10^n, whole a double form other than zero and n in -38..38: one multiplication or
// division by the Real6 nearest to 10^|n|, in the double form, whose Mul and Div give exactly the
// Real6 value and status at a few instructions (real6_double_form.h).
inline DoubleResult ScaleInDoubleForm(double whole, std::int64_t n) {
  const double power = kPowersOfTenInDoubleForm[static_cast<std::size_t>(n >= 0 ? n : -n)];
  return n >= 0 ? MulInDoubleForm(whole, power) : DivInDoubleForm(whole, power);
}

// whole * 10^n as the reading of a number makes it: ScaleInDoubleForm, a smaller n dividing by
// 10^38 first, as often as needed.
Result ScaleByPowerOfTen(Real6 whole, std::int64_t n) {
  Real6 value = whole;
  while (n < -kMaxPowerOfTen && !value.IsZero()) {
    value = Div(value, kNearestPowersOfTen[kMaxPowerOfTen]).value;
    n += kMaxPowerOfTen;
  }
  if (value.IsZero()) return {};
  if (n > kMaxPowerOfTen) return {Real6{}, Status::rsOverflow};
  const DoubleResult r = ScaleInDoubleForm(ToDoubleForm(value), n);
  return {FromDoubleForm(r.value), r.status};
}

// The number the eight digits at `text` make, the first the most significant; false when a byte
// is no digit. The bytes are read as one word, the first the least significant, tested and
// combined in it, pair by pair.
bool ReadEightDigits(const char* text, std::uint64_t& number) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, text, sizeof word);
  } else {
    for (int k = 7; k >= 0; --k) word = word << 8 | static_cast<unsigned char>(text[k]);
  }
  // A byte is a digit when its high half is 3, and still is with 6 added (so that it is at most
  // '9'); the additions carry into no other byte when every high half is 3.
  constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0ULL;
  constexpr std::uint64_t kSixes = 0x0606060606060606ULL;
  constexpr std::uint64_t kThrees = 0x3333333333333333ULL;
  if (((word & kHighHalves) | (((word + kSixes) & kHighHalves) >> 4)) != kThrees) return false;
  std::uint64_t v = word - 0x3030303030303030ULL;
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFULL;    // pairs of digits, in 16 bits each
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;  // fours, in 32 bits each
  number = (v * 10000 + (v >> 32)) & 0xFFFFFFFFULL;   // the eight
  return true;
}

// number from the sign on; `cursor` stands after the leading blanks.
ParseResult ReadNumber(Cursor cursor) {
  const std::size_t end = cursor.text.size();
  bool negative = false;
  if (cursor.At() == '+' || cursor.At() == '-') {
    negative = cursor.At() == '-';
    ++cursor.position;
  }

  // Digits, with at most one point; the whole number they make is built in Real6.
  Mantissa mantissa;
  ReadExactDigits(cursor, mantissa);
  if (!cursor.AtEnd() && IsDigit(cursor.At())) ReadRoundedDigits(cursor, mantissa);
  if (!mantissa.seen) return Fail(cursor.position);
  const Real6 whole = mantissa.rounded ? mantissa.whole : FromInteger(mantissa.exactWhole);
  const bool overflow = mantissa.overflow;
  const std::int64_t fractionDigits = mantissa.fractionDigits;

  // Optional exponent.
  std::int64_t exponent = 0;
  if (cursor.At() == 'E' || cursor.At() == 'e') {
    ++cursor.position;
    const IntegerRead read = ReadInteger(cursor);
    if (!read.ok) return Fail(read.errorPlace);
    if (read.value < -kMaxDecimalExponent || read.value > kMaxDecimalExponent) return Fail(end);
    exponent = read.value;
  }
  if (!cursor.AtEnd()) return Fail(cursor.position);
  if (overflow) return Fail(end);

  const Result scaled = ScaleByPowerOfTen(whole, exponent - fractionDigits);
  if (scaled.status != Status::rsOk) return Fail(end);
  return {negative ? Negate(scaled.value) : scaled.value, true, 0};
}

}  // namespace

ParseResult ParseNumber(std::string_view text) {
  Cursor cursor{text};
  while (cursor.At() == ' ' && !cursor.AtEnd()) ++cursor.position;
  return ReadNumber(cursor);
}

bool ParseTypedReal(std::string_view token, Real6& value) {
  const ParseResult result = ReadNumber(Cursor{token});
  if (!result.ok) return false;
  value = result.value;
  return true;
}

bool ReadWrittenScientific(const char* text, Real6& value) {
  // (" " | "-") digit "." digit{10} "E" ("+" | "-") digit digit, read at fixed places.
  const char sign = text[0];
  const char exponentSign = text[14];
  if ((sign != ' ' && sign != '-') || text[2] != '.' || text[13] != 'E' ||
      (exponentSign != '+' && exponentSign != '-')) {
    return false;
  }
  const auto digitAt = [text](int place) {
    return static_cast<unsigned>(static_cast<unsigned char>(text[place])) - '0';
  };
  const unsigned first = digitAt(1), ninth = digitAt(11), tenth = digitAt(12);
  const unsigned tens = digitAt(15), units = digitAt(16);
  std::uint64_t middle = 0;  // the first eight decimals
  if (first > 9 || ninth > 9 || tenth > 9 || tens > 9 || units > 9 ||
      !ReadEightDigits(text + 3, middle)) {
    return false;
  }
  const std::uint64_t shown = first * 10000000000ULL + middle * 100 + ninth * 10 + tenth;
  const int magnitude = static_cast<int>(tens * 10 + units);
  // The writer gives the exponent 0 a "+"; ReadNumber's limit on the exponent.
  if (magnitude > kMaxDecimalExponent || (exponentSign == '-' && magnitude == 0)) return false;
  const int exponent = exponentSign == '-' ? -magnitude : magnitude;
  // The 11 digits are below 2^40: an exact whole number, as ReadExactDigits leaves it, so its
  // Real6 is FromInteger's and its double form the double of the same value.
  constexpr int kFractionDigits = 10;
  const std::int64_t n = exponent - kFractionDigits;
  Result scaled;
  if (shown != 0 && n >= -kMaxPowerOfTen && n <= kMaxPowerOfTen) {
    const DoubleResult r = ScaleInDoubleForm(static_cast<double>(shown), n);
    scaled = {FromDoubleForm(r.value), r.status};
  } else {
    scaled = ScaleByPowerOfTen(FromInteger(static_cast<std::int64_t>(shown)), n);
  }
  if (scaled.status != Status::rsOk) return false;
  const bool negative = sign == '-';
  const Real6 read = negative ? Negate(scaled.value) : scaled.value;
  if (!IsScientificOf(read, negative, shown, exponent)) return false;
  value = read;
  return true;
}

bool ParseTypedInteger(std::string_view token, std::int64_t low, std::int64_t high,
                       std::int64_t& value) {
  Cursor cursor{token};
  const IntegerRead read = ReadInteger(cursor);
  if (!read.ok || !cursor.AtEnd()) return false;
  if (read.value < kInt32Min || read.value > kInt32Max) return false;
  if (read.value < low || read.value > high) return false;
  value = read.value;
  return true;
}

}  // namespace r6
