// The printed forms of a Real6: scientific, fixed and integer text.
//
// Both real forms start from the same decimal digits: the first 12 significant digits of the
// exact value, truncated, with the decimal exponent E of the first one, then rounded to the k
// digits the form shows. A Real6 is significand * 2^scale exactly, so the digits come from
// integer arithmetic on at most 256 bits.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "real6/real6.h"

namespace r6 {
namespace {

constexpr int kDigitCount = 12;
constexpr int kMaxShownDigits = 11;
constexpr std::uint64_t kTenTo11 = 100000000000ULL;
constexpr std::uint64_t kTenTo12 = 1000000000000ULL;

using Uint128 = unsigned __int128;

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

Uint128 PowerOfTen128(int n) {
  Uint128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// floor(significand * 2^scale * 10^n), known to be below 10^13.
std::uint64_t ScaledDigits(std::uint64_t significand, int scale, int n) {
  if (n < 0) {  // then the value is at least 10^12, so scale >= 0 and the value fits in 128 bits
    return static_cast<std::uint64_t>((static_cast<Uint128>(significand) << scale) /
                                      PowerOfTen128(-n));
  }
  Wide w;
  w.limbs[0] = significand;
  for (int left = n; left > 0; left -= 19) {
    std::uint64_t factor = 1;
    for (int i = 0; i < std::min(left, 19); ++i) factor *= 10;
    MultiplyWide(w, factor);
  }
  if (scale >= 0) return w.limbs[0] << scale;
  return ShiftWideRight(w, -scale);
}

// The decimal digits of |a| as described above: 12 digits and the exponent of the first.
struct Digits {
  std::array<char, kDigitCount> digit{};  // '0'..'9'
  int exponent = 0;
};

Digits MakeDigits(Real6 a) {
  Digits d;
  d.digit.fill('0');
  if (a.IsZero()) return d;
  const int scale = a.exponent - kExponentBias - kFractionBits;  // a = significand * 2^scale

  // Estimate E from the binary exponent, then correct it on the exact digits.
  int e = static_cast<int>(std::floor((a.exponent - kExponentBias) * 0.30102999566398120));
  std::uint64_t value = ScaledDigits(a.significand, scale, kDigitCount - 1 - e);
  while (value >= kTenTo12) {
    ++e;
    value = ScaledDigits(a.significand, scale, kDigitCount - 1 - e);
  }
  while (value < kTenTo11) {
    --e;
    value = ScaledDigits(a.significand, scale, kDigitCount - 1 - e);
  }
  d.exponent = e;
  for (int i = kDigitCount - 1; i >= 0; --i) {
    d.digit[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return d;
}

// Rounds the digits to k (0..11): digit k + 1 of 5 or more adds one to digit k with carry; a carry
// out of the first digit gives the single digit 1 and E + 1. Digits after k become 0.
void RoundDigits(Digits& d, int k) {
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
char DigitAt(const Digits& d, int i) {
  return i < kDigitCount ? d.digit[i] : '0';
}

std::string PadFront(std::string text, int width) {
  const auto w = static_cast<std::size_t>(std::max(width, 0));
  if (text.size() < w) text.insert(0, w - text.size(), ' ');
  return text;
}

}  // namespace

std::string FormatScientific(Real6 a, int width) {
  const int n = std::clamp(width - 6, 2, kMaxShownDigits);
  Digits d = MakeDigits(a);
  RoundDigits(d, n);

  std::string text;
  text.reserve(24);
  text += a.negative ? '-' : ' ';
  text += d.digit[0];
  text += '.';
  text.append(d.digit.data() + 1, static_cast<std::size_t>(n - 1));
  text += 'E';
  text += d.exponent >= 0 ? '+' : '-';
  const int magnitude = std::abs(d.exponent);
  text += static_cast<char>('0' + magnitude / 10);
  text += static_cast<char>('0' + magnitude % 10);
  return PadFront(std::move(text), width);
}

std::string FormatFixed(Real6 a, int width, int decimals) {
  decimals = std::clamp(decimals, 0, kMaxShownDigits);
  Digits d = MakeDigits(a);
  const int k = d.exponent + 1 + decimals;
  if (k < 0) {
    d.digit.fill('0');
  } else {
    RoundDigits(d, std::min(k, kMaxShownDigits));
  }

  std::string text;
  if (a.negative) text += '-';
  int next = 0;  // the next digit to write
  if (d.exponent < 0) {
    text += '0';
  } else {
    for (; next <= d.exponent; ++next) text += DigitAt(d, next);
  }
  if (decimals > 0) {
    text += '.';
    int written = 0;
    if (d.exponent < -1) {
      const int zeros = std::min(-d.exponent - 1, decimals);
      text.append(static_cast<std::size_t>(zeros), '0');
      written = zeros;
    }
    for (; written < decimals; ++written) text += DigitAt(d, next++);
  }
  return PadFront(std::move(text), width);
}

std::string FormatInteger(std::int64_t v) {
  return std::to_string(v);
}

}  // namespace r6
