// Differential runs of the Real6 arithmetic and decimal digits against the exact GMP oracle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "oracle.h"

namespace r6 {
namespace {

using oracle::Expected;
using oracle::RoundExact;
using oracle::ScaleOf;
using oracle::SignificandOf;

constexpr int kPairs = 1000000;
constexpr int kTextValues = 100000;
constexpr int kNumberTexts = 20000;

mpz_class Signed(Real6 a) {
  return a.negative ? -SignificandOf(a) : SignificandOf(a);
}

// Addition as the register rule states it: the larger exponent fixes a register of 48 bits (40
// and 8 guard bits); the other operand's magnitude in units of the register's last bit is
// truncated; the exact signed sum is rounded.
Expected OracleAdd(Real6 a, Real6 b) {
  if (a.IsZero()) return {b};
  if (b.IsZero()) return {a};
  if (a.exponent < b.exponent) std::swap(a, b);
  const long difference = a.exponent - b.exponent;
  if (difference >= 41) return {a};
  const long unit = ScaleOf(a) - 8;  // the register's last bit is 2^unit
  const mpz_class registerA = oracle::Shifted(SignificandOf(a), 8);
  mpz_class registerB;  // floor(|b| / 2^unit) = floor(sigB * 2^(8 - difference))
  if (difference <= 8) {
    registerB = oracle::Shifted(SignificandOf(b), 8 - difference);
  } else {
    mpz_fdiv_q_2exp(registerB.get_mpz_t(), SignificandOf(b).get_mpz_t(),
                    static_cast<mp_bitcnt_t>(difference - 8));
  }
  const mpz_class sum =
      (a.negative ? -registerA : registerA) + (b.negative ? -registerB : registerB);
  return RoundExact(sum < 0, abs(sum), 1, unit);
}

Expected OracleMul(Real6 a, Real6 b) {
  if (a.IsZero() || b.IsZero()) return {};
  return RoundExact(a.negative != b.negative, SignificandOf(a) * SignificandOf(b), 1,
                    ScaleOf(a) + ScaleOf(b));
}

Expected OracleDiv(Real6 a, Real6 b) {
  if (b.IsZero()) return {Real6{}, Status::rsDivisionByZero};
  if (a.IsZero()) return {};
  return RoundExact(a.negative != b.negative, SignificandOf(a), SignificandOf(b),
                    ScaleOf(a) - ScaleOf(b));
}

int OracleCompare(Real6 a, Real6 b) {
  // Bring both onto the smaller scale and compare the integers.
  if (a.IsZero() || b.IsZero()) return sgn(Signed(a)) - sgn(Signed(b));
  const long low = std::min(ScaleOf(a), ScaleOf(b));
  const mpz_class x = oracle::Shifted(Signed(a), ScaleOf(a) - low);
  const mpz_class y = oracle::Shifted(Signed(b), ScaleOf(b) - low);
  return cmp(x, y);
}

// Operand pairs: whole range, close exponents, near-equal magnitudes, zeros and extremes.
std::pair<Real6, Real6> RandomPair(std::mt19937_64& rng) {
  Real6 a = oracle::RandomReal6(rng);
  Real6 b = oracle::RandomReal6(rng);
  switch (rng() % 8) {
    case 0:  // close exponents, including the limit of 41 and a little beyond
      b.exponent = std::clamp(a.exponent - static_cast<int>(rng() % 48), 1, 255);
      break;
    case 1:
    case 2: {  // near-equal magnitudes, for cancellation
      const int bits = static_cast<int>(rng() % 41);
      const std::uint64_t delta = bits == 0 ? 0 : rng() & ((std::uint64_t{1} << bits) - 1);
      b = a;
      b.negative = (rng() & 1) != 0;
      b.significand = std::clamp<std::uint64_t>(
          (rng() & 1) ? a.significand + delta : a.significand - std::min(delta, a.significand),
          std::uint64_t{1} << 39, (std::uint64_t{1} << 40) - 1);
      if (rng() % 4 == 0)
        b.exponent = std::clamp(a.exponent + 1 - static_cast<int>(rng() % 3), 1, 255);
      break;
    }
    case 3:  // products and quotients near the limits of the range
      b.exponent = std::clamp(
          129 + (rng() % 2 ? 1 : 255) - a.exponent + static_cast<int>(rng() % 5) - 2, 1, 255);
      break;
    case 4:
      if (rng() % 8 == 0) b = Real6{};
      break;
    default:
      break;
  }
  return {a, b};
}

// One operation against its oracle; compare gives its order as the value 1, 0 or -1.
struct Operation {
  const char* name;
  Result (*actual)(Real6, Real6);
  Expected (*expected)(Real6, Real6);
};

Result CompareAsResult(Real6 a, Real6 b) {
  const int order = Compare(a, b);
  return {FromInteger((order > 0) - (order < 0))};
}

Expected OracleCompareAsResult(Real6 a, Real6 b) {
  const int order = OracleCompare(a, b);
  return {FromInteger((order > 0) - (order < 0))};
}

const Operation kOperations[] = {
    {"add", Add, OracleAdd},
    {"sub", Sub, [](Real6 a, Real6 b) { return OracleAdd(a, Negate(b)); }},
    {"mul", Mul, OracleMul},
    {"div", Div, OracleDiv},
    {"compare", CompareAsResult, OracleCompareAsResult},
};

class Real6OracleArithmetic : public testing::TestWithParam<Operation> {};

TEST_P(Real6OracleArithmetic, MatchesTheExactRulesBitForBit) {
  const Operation& op = GetParam();
  std::mt19937_64 rng(20261222);
  int mismatches = 0;
  for (int i = 0; i < kPairs; ++i) {
    const auto [a, b] = RandomPair(rng);
    const Result got = op.actual(a, b);
    const Expected want = op.expected(a, b);
    if (got.value == want.value && got.status == want.status) continue;
    if (++mismatches <= 5) {
      ADD_FAILURE() << op.name << " of " << ToDouble(a) << " and " << ToDouble(b) << ": got "
                    << ToDouble(got.value) << " status " << static_cast<int>(got.status)
                    << ", expected " << ToDouble(want.value) << " status "
                    << static_cast<int>(want.status);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, Real6OracleArithmetic, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<Operation>& instance) {
                           return std::string(instance.param.name);
                         });

// ---- Decimal digits ---------------------------------------------------------------------------

mpz_class PowerOfTen(unsigned long n) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, n);
  return p;
}

// |a| = num / den exactly.
void AsFraction(Real6 a, mpz_class& num, mpz_class& den) {
  num = SignificandOf(a);
  den = 1;
  if (ScaleOf(a) >= 0) {
    num = oracle::Shifted(num, ScaleOf(a));
  } else {
    den = oracle::Shifted(den, -ScaleOf(a));
  }
}

// The first 12 significant digits of |a|, truncated, as a number in [10^11, 10^12), and the
// decimal exponent E of the first digit.
void ExactDigits(Real6 a, mpz_class& digits, long& e) {
  mpz_class num, den;
  AsFraction(a, num, den);
  // |a| < 10^e
  auto below = [&](long power) {
    return power >= 0 ? num < den * PowerOfTen(static_cast<unsigned long>(power))
                      : num * PowerOfTen(static_cast<unsigned long>(-power)) < den;
  };
  e = 0;
  while (!below(e + 1)) ++e;
  while (below(e)) --e;
  const long n = 11 - e;  // digits = floor(|a| * 10^n)
  if (n >= 0) {
    digits = num * PowerOfTen(static_cast<unsigned long>(n)) / den;
  } else {
    digits = num / (den * PowerOfTen(static_cast<unsigned long>(-n)));
  }
}

// The digits rounded to k (0..11) places as an integer R, the shown value being R * 10^(E+1-k).
mpz_class RoundedTo(const mpz_class& digits, int k) {
  const mpz_class unit = PowerOfTen(static_cast<unsigned long>(12 - k));
  return (digits + unit / 2) / unit;
}

// The scientific text with n (2..11) digits, unpadded.
std::string OracleScientific(Real6 a, int n = 11) {
  if (a.IsZero()) return " 0." + std::string(static_cast<std::size_t>(n - 1), '0') + "E+00";
  mpz_class digits;
  long e = 0;
  ExactDigits(a, digits, e);
  mpz_class r = RoundedTo(digits, n);
  if (r == PowerOfTen(static_cast<unsigned long>(n))) {
    r /= 10;
    ++e;
  }
  const std::string d = r.get_str();
  char exponent[32];
  std::snprintf(exponent, sizeof exponent, "E%c%02ld", e < 0 ? '-' : '+', e < 0 ? -e : e);
  return std::string(a.negative ? "-" : " ") + d[0] + "." + d.substr(1) + exponent;
}

// The fixed text as the printed integer P = R * 10^(k - min(k, 11)) with the point d places from
// the right.
std::string OracleFixed(Real6 a, int decimals) {
  mpz_class printed = 0;
  if (!a.IsZero()) {
    mpz_class digits;
    long e = 0;
    ExactDigits(a, digits, e);
    const long k = e + 1 + decimals;
    if (k >= 0) {
      const int kept = static_cast<int>(std::min(k, 11L));
      printed = RoundedTo(digits, kept) * PowerOfTen(static_cast<unsigned long>(k - kept));
    }
  }
  std::string text = printed.get_str();
  if (text.size() < static_cast<std::size_t>(decimals) + 1) {
    text.insert(0, decimals + 1 - text.size(), '0');
  }
  if (decimals > 0) text.insert(text.size() - decimals, ".");
  return (a.negative ? "-" : "") + text;
}

// Values whose digits sit at rounding boundaries: the Real6 nearest to decimals of 11 or 12
// digits ending in 5 or in 9s.
Real6 DecimalBoundaryValue(std::mt19937_64& rng) {
  const auto mantissa = static_cast<double>(100000000000ULL + rng() % 900000000000ULL);
  const double tail[] = {5, 49, 99999};
  double value = mantissa * tail[rng() % 3] * std::pow(10.0, static_cast<int>(rng() % 70) - 48);
  if (rng() & 1) value = -value;
  const Result r = FromDouble(value);
  return r.status == Status::rsOk ? r.value : Real6{};
}

TEST(Real6Oracle, DecimalDigitsOfTheTextFormsAreExact) {
  std::mt19937_64 rng(1234);
  int mismatches = 0;
  for (int i = 0; i < kTextValues; ++i) {
    const Real6 a = (i % 2) ? oracle::RandomReal6(rng) : DecimalBoundaryValue(rng);
    const int decimals = static_cast<int>(rng() % 12);
    const std::string scientific = FormatScientific(a, 17);
    const std::string fixed = FormatFixed(a, 0, decimals);
    // Both forms again from one digit computation, appended one after the other.
    const DecimalDigits digits = MakeDecimalDigits(a);
    std::string both;
    AppendFixed(both, digits, 0, decimals);
    AppendScientific(both, digits, 17);
    const std::string wantScientific = OracleScientific(a);
    const std::string wantFixed = OracleFixed(a, decimals);
    if (scientific != wantScientific || fixed != wantFixed || both != wantFixed + wantScientific) {
      if (++mismatches <= 5) {
        ADD_FAILURE() << ToDouble(a) << ": " << scientific << " / " << wantScientific << ", "
                      << fixed << " / " << wantFixed << " (" << decimals << " decimals), " << both
                      << " from one digit computation";
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Every width of both forms: the digits each shows, and the blanks in front; the fixed length
// known without the text.
TEST(Real6Oracle, TextFormsOfEveryWidthAreExact) {
  std::mt19937_64 rng(4321);
  const auto padded = [](std::string text, int width) {
    if (text.size() < static_cast<std::size_t>(width)) text.insert(0, width - text.size(), ' ');
    return text;
  };
  int mismatches = 0;
  for (int i = 0; i < kTextValues; ++i) {
    const Real6 a = (i % 2) ? oracle::RandomReal6(rng) : DecimalBoundaryValue(rng);
    const int width = static_cast<int>(rng() % 24);
    const int decimals = static_cast<int>(rng() % 12);
    const DecimalDigits digits = MakeDecimalDigits(a);
    std::string both;
    AppendScientific(both, digits, width);
    AppendFixed(both, digits, width, decimals);
    const std::string want = padded(OracleScientific(a, std::clamp(width - 6, 2, 11)), width) +
                             padded(OracleFixed(a, decimals), width);
    char field[kScientificWidth];
    WriteScientific(field, digits);
    const std::string_view written(field, sizeof field);
    const std::size_t fixedLength = OracleFixed(a, decimals).size();
    if (both != want || written != OracleScientific(a) ||
        FixedLength(digits, decimals) != fixedLength) {
      if (++mismatches <= 5) {
        ADD_FAILURE() << ToDouble(a) << " at width " << width << ", " << decimals
                      << " decimals: " << both << " / " << want << ", written " << written
                      << ", fixed length " << FixedLength(digits, decimals);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// ---- Reading number text ------------------------------------------------------------------------

// Number text read by the oracle's operations: the digits accumulated as value * 10 + digit, each
// step rounded, then one multiplication or division by the Real6 nearest to 10^|n| (|n| <= 38).
Expected OracleParse(const std::string& digits, int fractionDigits, int exponent, bool negative) {
  const Real6 ten = FromInteger(10);
  Real6 whole;
  for (const char c : digits) {
    const Expected times = OracleMul(whole, ten);
    const Expected plus = OracleAdd(times.value, FromInteger(c - '0'));
    if (times.status != Status::rsOk || plus.status != Status::rsOk)
      return {Real6{}, Status::rsOverflow};
    whole = plus.value;
  }
  const int n = exponent - fractionDigits;
  const Real6 power =
      RoundExact(false, PowerOfTen(static_cast<unsigned long>(std::abs(n))), 1, 0).value;
  Expected scaled = n >= 0 ? OracleMul(whole, power) : OracleDiv(whole, power);
  if (negative) scaled.value = Negate(scaled.value);
  return scaled;
}

TEST(Real6Oracle, NumberTextIsReadWithRoundedSteps) {
  std::mt19937_64 rng(99);
  int mismatches = 0;
  for (int i = 0; i < kNumberTexts; ++i) {
    const int length = 1 + static_cast<int>(rng() % 40);
    std::string digits;
    for (int k = 0; k < length; ++k) digits += static_cast<char>('0' + rng() % 10);
    const int fractionDigits = static_cast<int>(rng() % std::min(length + 1, 30));
    const int exponent = static_cast<int>(rng() % 61) - 30;
    if (std::abs(exponent - fractionDigits) > 38) continue;
    const bool negative = (rng() & 1) != 0;

    std::string text = negative ? "-" : "";
    text += digits.substr(0, digits.size() - fractionDigits);
    text += "." + digits.substr(digits.size() - fractionDigits);
    text += "E" + std::to_string(exponent);
    const ParseResult got = ParseNumber(text);
    const Expected want = OracleParse(digits, fractionDigits, exponent, negative);
    const bool wantOk = want.status == Status::rsOk;
    if (got.ok != wantOk || (wantOk && !(got.value == want.value))) {
      if (++mismatches <= 5) ADD_FAILURE() << text << ": got " << ToDouble(got.value);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace r6
