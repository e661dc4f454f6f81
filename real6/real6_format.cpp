// The printed forms of a Real6: scientific, fixed and integer text.
//
// Both real forms start from the same decimal digits (MakeDecimalDigits): the first 12
// significant digits of the exact value, truncated, as one integer, with the decimal exponent E of
// the first one, then rounded to the k digits the form shows, still as an integer, and only then
// written as characters. A Real6 is significand * 2^scale exactly, so the digits come from integer
// arithmetic: on 128 bits for the usual magnitudes, on 256 bits for the smallest.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "real6/real6.h"

namespace r6 {
namespace {

constexpr int kDigitCount = 12;
constexpr int kMaxShownDigits = 11;
constexpr std::uint64_t kTenTo11 = 100000000000ULL;
constexpr std::uint64_t kTenTo12 = 1000000000000ULL;
static_assert(kMaxFixedLength == 1 + 40 + 1 + kMaxShownDigits);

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

// floor(significand * 2^scale * 10^n), known to be below 10^13, for n outside 0..26: apart, so
// that the usual magnitudes' path needs no stack frame.
[[gnu::noinline]] std::uint64_t ScaledDigitsApart(std::uint64_t significand, int scale, int n) {
  if (n < 0) {  // then the value is at least 10^11 and its whole part fits in 128 bits
    const Uint128 whole = scale >= 0 ? static_cast<Uint128>(significand) << scale
                                     : static_cast<Uint128>(significand >> -scale);
    return static_cast<std::uint64_t>(whole / PowerOfTen128(-n));
  }
  Wide w;  // n > 26: on 256 bits
  w.limbs[0] = significand;
  for (int left = n; left > 0; left -= 19) {
    MultiplyWide(w, kPowersOfTen[static_cast<std::size_t>(std::min(left, 19))]);
  }
  if (scale >= 0) return w.limbs[0] << scale;
  return ShiftWideRight(w, -scale);
}

// floor(significand * 2^scale * 10^n) for n in 0..26, on 128 bits: significand * 10^n <
// 2^40 * 10^26 < 2^127.
std::uint64_t ScaledDigitsWithin128(std::uint64_t significand, int scale, int n) {
  const Uint128 product = static_cast<Uint128>(significand) * PowerOfTen128(n);
  if (scale >= 0) return static_cast<std::uint64_t>(product << scale);
  return -scale < 128 ? static_cast<std::uint64_t>(product >> -scale) : 0;
}

// floor(significand * 2^scale * 10^n), known to be below 10^13. Forced into its callers: it runs
// for every value written, and for every value of a work file read back.
[[gnu::always_inline]] inline std::uint64_t ScaledDigits(std::uint64_t significand, int scale,
                                                         int n) {
  if (n < 0 || n > 26) [[unlikely]] {
    return ScaledDigitsApart(significand, scale, n);
  }
  return ScaledDigitsWithin128(significand, scale, n);
}

// The digits of `a` from the estimate `e` of E on, by every path: for the magnitudes whose
// scaling needs more than 128 bits or a division, and as a guard of the rule that the estimate is
// never too high. MakeDecimalDigits takes the usual path inline.
[[gnu::noinline]] DecimalDigits DigitsFromEstimate(Real6 a, int scale, int e) {
  std::uint64_t value = ScaledDigits(a.significand, scale, kDigitCount - 1 - e);
  while (value >= kTenTo12) {
    ++e;
    value /= 10;
  }
  while (value < kTenTo11) {
    --e;
    value = ScaledDigits(a.significand, scale, kDigitCount - 1 - e);
  }
  return {value, e, a.negative};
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

// Writes the six decimal digits of `v` (below 10^6), leading zeros included, at `out`, two by two:
// v * 429497 is v / 10^4 in 32.32 fixed point, its error below 10^-4 (so below one unit of every
// pair it gives), and each next pair is the fraction's times 100.
[[gnu::always_inline]] inline void WriteSixDigits(std::uint32_t v, char* out) {
  constexpr std::uint64_t kLow = 0xFFFFFFFFu;
  std::uint64_t scaled = std::uint64_t{v} * 429497;
  std::memcpy(out, kDigitPairs.data() + 2 * (scaled >> 32), 2);
  scaled = (scaled & kLow) * 100;
  std::memcpy(out + 2, kDigitPairs.data() + 2 * (scaled >> 32), 2);
  scaled = (scaled & kLow) * 100;
  std::memcpy(out + 4, kDigitPairs.data() + 2 * (scaled >> 32), 2);
}

// Writes the twelve decimal digits of `v` (below 10^12), leading zeros included, at `out`.
void WriteTwelveDigits(std::uint64_t v, char* out) {
  constexpr std::uint64_t kMillion = 1000000;
  WriteSixDigits(static_cast<std::uint32_t>(v / kMillion), out);
  WriteSixDigits(static_cast<std::uint32_t>(v % kMillion), out + 6);
}

// The 12 digits rounded to K (0..11): digit K + 1 of 5 or more adds one to digit K with carry,
// and the digits after K become 0; a carry out of the first digit gives the single digit 1 and
// E + 1. One function per K, so that every division is by a constant.
template <int K>
constexpr std::uint64_t RoundTo(std::uint64_t significand, int& exponent) {
  constexpr std::uint64_t kUnit = kPowersOfTen[static_cast<std::size_t>(kMaxShownDigits - K)];
  const std::uint64_t rounded = (significand / kUnit + 5) / 10 * (kUnit * 10);
  if (rounded != kTenTo12) return rounded;
  ++exponent;
  return kTenTo11;
}
using Rounder = std::uint64_t (*)(std::uint64_t, int&);
constexpr auto kRounders = []<std::size_t... K>(std::index_sequence<K...>) {
  return std::array<Rounder, sizeof...(K)>{RoundTo<static_cast<int>(K)>...};
}
(std::make_index_sequence<kMaxShownDigits + 1>());

// Whether the carry of every K starts at detail::kCarryingDigits[K], as RoundTo<K> rounds.
template <std::size_t... K>
constexpr bool CarriesFromTheLeast(std::index_sequence<K...>) {
  const auto carries = [](auto rounder, std::uint64_t significand) {
    int exponent = 0;
    (void)rounder(significand, exponent);
    return exponent == 1;
  };
  return ((carries(RoundTo<static_cast<int>(K)>, detail::kCarryingDigits[K]) &&
           !carries(RoundTo<static_cast<int>(K)>, detail::kCarryingDigits[K] - 1)) &&
          ...);
}
static_assert(detail::kCarryingDigits.size() == kMaxShownDigits + 1);
static_assert(CarriesFromTheLeast(std::make_index_sequence<kMaxShownDigits + 1>()));

std::uint64_t RoundedSignificand(std::uint64_t significand, int k, int& exponent) {
  return kRounders[static_cast<std::size_t>(k)](significand, exponent);
}

// The digits the fixed text with `decimals` (0..11) decimals shows, rounded, as a 12-digit integer;
// `exponent` (the digits' own at first) becomes E + 1 on a carry out of the first digit.
std::uint64_t FixedDigits(const DecimalDigits& digits, int decimals, int& exponent) {
  const int k = exponent + 1 + decimals;
  if (k < 0) return 0;
  return RoundedSignificand(digits.significand, std::min(k, kMaxShownDigits), exponent);
}

// Writes the scientific text with n (2..11) digits at `text` (room for 14 bytes, and for n + 6);
// returns its length, n + 6.
[[gnu::always_inline]] inline std::size_t PutScientific(char* text, const DecimalDigits& digits,
                                                        int n) {
  int exponent = digits.exponent;
  const std::uint64_t rounded = n == kMaxShownDigits
                                    ? RoundTo<kMaxShownDigits>(digits.significand, exponent)
                                    : RoundedSignificand(digits.significand, n, exponent);
  // The digits go in from text[2] on; the first then moves in front of the point.
  WriteTwelveDigits(rounded, text + 2);
  text[0] = digits.negative ? '-' : ' ';
  text[1] = text[2];
  text[2] = '.';
  char* const tail = text + n + 2;  // after the digits that are shown
  tail[0] = 'E';
  tail[1] = exponent >= 0 ? '+' : '-';
  std::memcpy(tail + 2, kDigitPairs.data() + 2 * std::abs(exponent), 2);
  return static_cast<std::size_t>(n) + 6;
}

// Whether b * 78913 / 2^18, rounded down, is floor(b * log10(2)) for every binary exponent b.
constexpr bool LogEstimateIsExact() {
  for (int b = kMinExponent - kExponentBias; b <= kMaxExponent - kExponentBias; ++b) {
    const double exact = b * 0.30102999566398120;
    int floor = static_cast<int>(exact);
    if (exact < floor) --floor;
    if (((b * 78913) >> 18) != floor) return false;
  }
  return true;
}
static_assert(LogEstimateIsExact());

// Appends `text` to `out` after as many blanks as make it `width` long (none when it is longer).
void AppendPadded(std::string& out, const char* text, std::size_t length, int width) {
  const auto w = static_cast<std::size_t>(std::max(width, 0));
  if (length < w) out.append(w - length, ' ');
  out.append(text, length);
}

}  // namespace

DecimalDigits MakeDecimalDigits(Real6 a) {
  if (a.IsZero()) return {0, 0, a.negative};
  const int scale = a.exponent - kExponentBias - kFractionBits;  // a = significand * 2^scale

  // Estimate E from the binary exponent b as floor(b * log10(2)) (b * 78913 / 2^18 rounds down to
  // the same integer for every exponent a Real6 has): it is E or E - 1, as [2^b, 2^(b+1)) spans
  // less than one decimal order. One digit too many is dropped by a division, as
  // floor(floor(v) / 10) is floor(v / 10); the value is below 10^13, so one division is enough.
  // Inline only the usual magnitudes' path, within 128 bits.
  const int e = ((a.exponent - kExponentBias) * 78913) >> 18;
  const int n = kDigitCount - 1 - e;
  if (n < 0 || n > 26) [[unlikely]] {
    return DigitsFromEstimate(a, scale, e);
  }
  const std::uint64_t value = ScaledDigitsWithin128(a.significand, scale, n);
  if (value >= kTenTo12) return {value / 10, e + 1, a.negative};
  if (value < kTenTo11) [[unlikely]] {
    return DigitsFromEstimate(a, scale, e);
  }
  return {value, e, a.negative};
}

void WriteScientific(char* text, const DecimalDigits& digits) {
  (void)PutScientific(text, digits, kMaxShownDigits);
}

bool IsScientificOf(Real6 a, bool negative, std::uint64_t shown, int exponent) {
  if (a.negative != negative) return false;
  if (a.IsZero()) return shown == 0 && exponent == 0;
  // a's 12 digits at the text's exponent when that is the estimate from the binary exponent or
  // one more, as a's own decimal exponent is (the digits are then below 10^13, as ScaledDigits
  // needs). They are MakeDecimalDigits' digits when they lie from 10^11 to 10^12 - 1; otherwise
  // (a text of another exponent, or one a carry of the rounding moved up) they are made from
  // scratch.
  const int scale = a.exponent - kExponentBias - kFractionBits;
  const int estimate = ((a.exponent - kExponentBias) * 78913) >> 18;
  int e = exponent;
  std::uint64_t digits = 0;
  if (e == estimate || e == estimate + 1) {
    digits = ScaledDigits(a.significand, scale, kDigitCount - 1 - e);
  }
  if (digits < kTenTo11 || digits >= kTenTo12) {
    const DecimalDigits made = MakeDecimalDigits(a);
    digits = made.significand;
    e = made.exponent;
  }
  return RoundTo<kMaxShownDigits>(digits, e) == shown * 10 && e == exponent;
}

void AppendScientific(std::string& out, const DecimalDigits& digits, int width) {
  char text[kScientificWidth];
  const std::size_t length = PutScientific(text, digits, std::clamp(width - 6, 2, kMaxShownDigits));
  AppendPadded(out, text, length, width);
}

std::size_t WriteFixed(char* text, const DecimalDigits& digits, int decimals) {
  decimals = std::clamp(decimals, 0, kMaxShownDigits);
  int exponent = digits.exponent;
  const std::uint64_t rounded = FixedDigits(digits, decimals, exponent);
  char shown[kDigitCount];
  WriteTwelveDigits(rounded, shown);
  // The digit at 0-based position i; positions beyond the 12 kept ones are 0.
  const auto digitAt = [&shown](int i) { return i < kDigitCount ? shown[i] : '0'; };

  std::size_t length = 0;
  if (digits.negative) text[length++] = '-';
  int next = 0;  // the next digit to write
  if (exponent < 0) {
    text[length++] = '0';
  } else {
    for (; next <= exponent; ++next) text[length++] = digitAt(next);
  }
  if (decimals > 0) {
    text[length++] = '.';
    int written = 0;
    if (exponent < -1) {
      const int zeros = std::min(-exponent - 1, decimals);
      std::memset(text + length, '0', static_cast<std::size_t>(zeros));
      length += static_cast<std::size_t>(zeros);
      written = zeros;
    }
    for (; written < decimals; ++written) text[length++] = digitAt(next++);
  }
  return length;
}

void AppendFixed(std::string& out, const DecimalDigits& digits, int width, int decimals) {
  char text[kMaxFixedLength];
  AppendPadded(out, text, WriteFixed(text, digits, decimals), width);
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
