// The printed forms of a Real6: scientific, fixed and integer text.
//
// Both real forms start from the same decimal digits (MakeDecimalDigits): the first 12
// significant digits of the exact value, truncated, with the decimal exponent E of the first one,
// then rounded to the k digits the form shows. A Real6 is significand * 2^scale exactly, so the
// digits come from integer arithmetic: on 128 bits for the usual magnitudes, on 256 bits for the
// smallest.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "real6/real6.h"

namespace r6 {
namespace {

constexpr int kDigitCount = 12;
constexpr int kMaxShownDigits = 11;
constexpr std::uint64_t kTenTo11 = 100000000000ULL;
constexpr std::uint64_t kTenTo12 = 1000000000000ULL;
// The longest fixed text before its padding: a sign, 40 digits before the point (the largest
// value rounded up), the point and 11 decimals.
constexpr std::size_t kMaxFixedLength = 1 + 40 + 1 + kMaxShownDigits;

using Uint128 = unsigned __int128;

constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t p = 1;
  for (auto& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

// 10^n for n in 0..38.
Uint128 PowerOfTen128(int n) {
  if (n < 20) return kPowersOfTen[static_cast<std::size_t>(n)];
  return static_cast<Uint128>(kPowersOfTen[19]) * kPowersOfTen[static_cast<std::size_t>(n - 19)];
}

// A 256-bit unsigned number, least significant limb first.
struct Wide {
  std::array<std::uint64_t, 4> limbs{};
};

void MultiplyWide(Wide& w, std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (auto& limb : w.limbs) {
    const Uint128 product = static_cast<Uint128>(limb) * factor + carry;
    limb = static_cast<std::uint64_t>(product);
    carry = static_cast<std::uint64_t>(product >> 64);
  }
}

// floor(w / 2^shift) when that fits in 64 bits.
std::uint64_t ShiftWideRight(const Wide& w, int shift) {
  const int limb = shift / 64;
  const int bit = shift % 64;
  std::uint64_t low = w.limbs[limb] >> bit;
  if (bit != 0 && limb + 1 < 4) low |= w.limbs[limb + 1] << (64 - bit);
  return low;
}

// floor(significand * 2^scale * 10^n), known to be below 10^13.
std::uint64_t ScaledDigits(std::uint64_t significand, int scale, int n) {
  if (n < 0) {  // then the value is at least 10^12, so scale >= 0 and the value fits in 128 bits
    return static_cast<std::uint64_t>((static_cast<Uint128>(significand) << scale) /
                                      PowerOfTen128(-n));
  }
  if (n <= 26) {  // significand * 10^n < 2^40 * 10^26 < 2^127
    const Uint128 product = static_cast<Uint128>(significand) * PowerOfTen128(n);
    if (scale >= 0) return static_cast<std::uint64_t>(product << scale);
    return -scale < 128 ? static_cast<std::uint64_t>(product >> -scale) : 0;
  }
  Wide w;
  w.limbs[0] = significand;
  for (int left = n; left > 0; left -= 19) {
    MultiplyWide(w, kPowersOfTen[static_cast<std::size_t>(std::min(left, 19))]);
  }
  if (scale >= 0) return w.limbs[0] << scale;
  return ShiftWideRight(w, -scale);
}

// The decimal digits of 00..99, two by two.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the six decimal digits of `v` (below 10^6), leading zeros included, at `out`.
void WriteSixDigits(std::uint32_t v, char* out) {
  for (int at = 4; at >= 0; at -= 2) {
    std::memcpy(out + at, kDigitPairs.data() + 2 * (v % 100), 2);
    v /= 100;
  }
}

// Rounds the digits to k (0..11): digit k + 1 of 5 or more adds one to digit k with carry; a carry
// out of the first digit gives the single digit 1 and E + 1. Digits after k become 0.
void RoundDigits(DecimalDigits& d, int k) {
  const bool up = d.digit[k] >= '5';
  std::fill(d.digit.begin() + k, d.digit.end(), '0');
  if (!up) return;
  int i = k - 1;
  while (i >= 0 && d.digit[i] == '9') d.digit[i--] = '0';
  if (i >= 0) {
    ++d.digit[i];
  } else {
    d.digit[0] = '1';
    ++d.exponent;
  }
}

// Digit at 0-based position i; positions beyond the 12 kept ones are 0.
char DigitAt(const DecimalDigits& d, int i) {
  return i < kDigitCount ? d.digit[i] : '0';
}

// Appends `text` to `out` after as many blanks as make it `width` long (none when it is longer).
void AppendPadded(std::string& out, const char* text, std::size_t length, int width) {
  const auto w = static_cast<std::size_t>(std::max(width, 0));
  if (length < w) out.append(w - length, ' ');
  out.append(text, length);
}

}  // namespace

DecimalDigits MakeDecimalDigits(Real6 a) {
  DecimalDigits d;
  d.digit.fill('0');
  d.negative = a.negative;
  if (a.IsZero()) return d;
  const int scale = a.exponent - kExponentBias - kFractionBits;  // a = significand * 2^scale

  // Estimate E from the binary exponent: it is E or E - 1, as [2^b, 2^(b+1)) spans less than one
  // decimal order. One digit too many is dropped by a division, as floor(floor(v) / 10) is
  // floor(v / 10).
  int e = static_cast<int>(std::floor((a.exponent - kExponentBias) * 0.30102999566398120));
  std::uint64_t value = ScaledDigits(a.significand, scale, kDigitCount - 1 - e);
  while (value >= kTenTo12) {
    ++e;
    value /= 10;
  }
  while (value < kTenTo11) {
    --e;
    value = ScaledDigits(a.significand, scale, kDigitCount - 1 - e);
  }
  d.exponent = e;
  const auto million = static_cast<std::uint64_t>(kPowersOfTen[6]);
  WriteSixDigits(static_cast<std::uint32_t>(value / million), d.digit.data());
  WriteSixDigits(static_cast<std::uint32_t>(value % million), d.digit.data() + 6);
  return d;
}

void AppendScientific(std::string& out, const DecimalDigits& digits, int width) {
  const int n = std::clamp(width - 6, 2, kMaxShownDigits);
  DecimalDigits d = digits;
  RoundDigits(d, n);

  char text[kScientificWidth];
  std::size_t length = 0;
  text[length++] = d.negative ? '-' : ' ';
  text[length++] = d.digit[0];
  text[length++] = '.';
  std::memcpy(text + length, d.digit.data() + 1, static_cast<std::size_t>(n - 1));
  length += static_cast<std::size_t>(n - 1);
  text[length++] = 'E';
  text[length++] = d.exponent >= 0 ? '+' : '-';
  const int magnitude = std::abs(d.exponent);
  text[length++] = static_cast<char>('0' + magnitude / 10);
  text[length++] = static_cast<char>('0' + magnitude % 10);
  AppendPadded(out, text, length, width);
}

void AppendFixed(std::string& out, const DecimalDigits& digits, int width, int decimals) {
  decimals = std::clamp(decimals, 0, kMaxShownDigits);
  DecimalDigits d = digits;
  const int k = d.exponent + 1 + decimals;
  if (k < 0) {
    d.digit.fill('0');
  } else {
    RoundDigits(d, std::min(k, kMaxShownDigits));
  }

  char text[kMaxFixedLength];
  std::size_t length = 0;
  if (d.negative) text[length++] = '-';
  int next = 0;  // the next digit to write
  if (d.exponent < 0) {
    text[length++] = '0';
  } else {
    for (; next <= d.exponent; ++next) text[length++] = DigitAt(d, next);
  }
  if (decimals > 0) {
    text[length++] = '.';
    int written = 0;
    if (d.exponent < -1) {
      const int zeros = std::min(-d.exponent - 1, decimals);
      std::memset(text + length, '0', static_cast<std::size_t>(zeros));
      length += static_cast<std::size_t>(zeros);
      written = zeros;
    }
    for (; written < decimals; ++written) text[length++] = DigitAt(d, next++);
  }
  AppendPadded(out, text, length, width);
}

std::string FormatScientific(Real6 a, int width) {
  std::string text;
  AppendScientific(text, MakeDecimalDigits(a), width);
  return text;
}

std::string FormatFixed(Real6 a, int width, int decimals) {
  std::string text;
  AppendFixed(text, MakeDecimalDigits(a), width, decimals);
  return text;
}

std::string FormatInteger(std::int64_t v) {
  return std::to_string(v);
}

}  // namespace r6
