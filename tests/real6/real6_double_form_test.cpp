// The double form of Real6 against the Real6 operations themselves (which real6_oracle_test holds
// to the exact rules): every value and status the same, bit for bit, over operands chosen to reach
// each path: close and distant exponents around the 8 guard bits and the limit of 41, cancellation,
// double results exactly on a Real6 midpoint, zeros of either sign, the ends of the range.
#include "real6/real6_double_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "tests/real6/oracle.h"

namespace r6 {
namespace {

constexpr std::uint64_t kLeading = std::uint64_t{1} << 39;
constexpr std::uint64_t kAllOnes = (std::uint64_t{1} << 40) - 1;

Real6 RandomOperand(std::mt19937_64& rng) {
  return rng() % 32 == 0 ? Real6{} : oracle::RandomReal6(rng);
}

std::pair<Real6, Real6> RandomPair(std::mt19937_64& rng) {
  Real6 a = RandomOperand(rng);
  Real6 b = RandomOperand(rng);
  if (a.IsZero() || b.IsZero()) return {a, b};
  switch (rng() % 6) {
    case 0:  // exponents 0..47 apart either way: the guard bits, the limit of 41 and beyond
      b.exponent = std::clamp(a.exponent + static_cast<int>(rng() % 95) - 47, 1, 255);
      break;
    case 1: {  // near-equal magnitudes, for cancellation
      const std::uint64_t delta = rng() & ((std::uint64_t{1} << (rng() % 41)) - 1);
      b.significand = std::clamp<std::uint64_t>(
          (rng() & 1) ? a.significand + delta : a.significand - std::min(delta, a.significand),
          kLeading, kAllOnes);
      b.exponent = std::clamp(a.exponent + static_cast<int>(rng() % 3) - 1, 1, 255);
      break;
    }
    case 2: {  // 3 times an odd significand of 40 bits below 2^41 / 3: a product on a midpoint
      a.significand = 3 * kLeading / 2;
      b.significand = (kLeading + rng() % (kLeading / 3)) | 1;
      break;
    }
    case 3:  // products and quotients near the ends of the range
      b.exponent = std::clamp(
          129 + (rng() % 2 ? 1 : 255) - a.exponent + static_cast<int>(rng() % 5) - 2, 1, 255);
      break;
    default:
      break;
  }
  return {a, b};
}

// The double form of a, with -0.0 for zero at times: it stands for the same zero.
double FormOf(Real6 a, std::mt19937_64& rng) {
  const double d = ToDoubleForm(a);
  return d == 0 && (rng() & 1) ? -0.0 : d;
}

std::string Describe(Real6 a) {
  return std::to_string(a.negative ? -1 : 1) + " * " + std::to_string(a.significand) + " * 2^" +
         std::to_string(a.exponent);
}

void ExpectSame(const Result& expected, const DoubleResult& actual, const std::string& what) {
  ASSERT_EQ(static_cast<int>(actual.status), static_cast<int>(expected.status)) << what;
  if (expected.status != Status::rsOk) return;
  const Real6 value = FromDoubleForm(actual.value);
  ASSERT_EQ(value, expected.value)
      << what << ": got " << Describe(value) << ", not " << Describe(expected.value);
  ASSERT_EQ(ToDoubleForm(value), actual.value == 0 ? 0.0 : actual.value)
      << what << ": the double form holds a Real6 exactly";
}

struct BinaryCase {
  const char* name;
  Result (*real6)(Real6, Real6);
  DoubleResult (*form)(double, double);
};

TEST(Real6DoubleForm, ArithmeticGivesTheRealSixResultsBitForBit) {
  const BinaryCase cases[] = {
      {"add", Add, AddInDoubleForm},
      {"sub", Sub, [](double a, double b) { return AddInDoubleForm(a, -b); }},
      {"sub of its own", Sub, SubInDoubleForm},
      {"mul", Mul, MulInDoubleForm},
      {"div", Div, DivInDoubleForm},
  };
  for (const BinaryCase& c : cases) {
    std::mt19937_64 rng(23);
    for (int i = 0; i < 400000; ++i) {
      const auto [a, b] = RandomPair(rng);
      ExpectSame(c.real6(a, b), c.form(FormOf(a, rng), FormOf(b, rng)),
                 std::string(c.name) + " of " + Describe(a) + " and " + Describe(b));
    }
  }
}

TEST(Real6DoubleForm, ArithmeticOnNotANumberGivesAStatus) {
  const double missing = std::numeric_limits<double>::quiet_NaN();
  const double largest = ToDoubleForm(Real6{kAllOnes, kMaxExponent, false});
  const double smallest = ToDoubleForm(Real6{kLeading, kMinExponent, false});
  const double others[] = {0.0, -0.0, 1.0, -3.5, largest, -largest, smallest, missing};
  const BinaryCase cases[] = {
      {"add", Add, AddInDoubleForm},
      {"sub", Sub, SubInDoubleForm},
      {"mul", Mul, MulInDoubleForm},
      {"div", Div, DivInDoubleForm},
  };
  for (const BinaryCase& c : cases) {
    for (const double other : others) {
      SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(other));
      EXPECT_NE(c.form(missing, other).status, Status::rsOk);
      EXPECT_NE(c.form(other, missing).status, Status::rsOk);
    }
  }
}

TEST(Real6DoubleForm, ExactMidpointsRoundAwayFromZero) {
  // 3 * (2^39 + 1) * 2^-39 is 41 bits wide, an exact midpoint: the double product lies on it.
  const Real6 three = FromInteger(3);
  const Real6 b{kLeading + 1, kExponentBias, false};
  const DoubleResult product = MulInDoubleForm(ToDoubleForm(three), ToDoubleForm(b));
  ASSERT_EQ(product.status, Status::rsOk);
  EXPECT_EQ(FromDoubleForm(product.value), Mul(three, b).value);
  EXPECT_GT(product.value, 3 * ToDoubleForm(b)) << "the tie goes away from zero";
  EXPECT_LT(MulInDoubleForm(-3.0, ToDoubleForm(b)).value, -3 * ToDoubleForm(b));
}

struct UnaryCase {
  const char* name;
  Result (*real6)(Real6);
  DoubleResult (*form)(double);
  int lowExponent;
  int highExponent;
};

TEST(Real6DoubleForm, FunctionsGiveTheRealSixResultsBitForBit) {
  const UnaryCase cases[] = {
      {"sqrt", Sqrt, SqrtInDoubleForm, 1, 255}, {"sin", Sin, SinInDoubleForm, 100, 140},
      {"cos", Cos, CosInDoubleForm, 100, 140},  {"arctan", ArcTan, ArcTanInDoubleForm, 1, 255},
      {"exp", Exp, ExpInDoubleForm, 100, 137},  {"ln", Ln, LnInDoubleForm, 1, 255},
  };
  for (const UnaryCase& c : cases) {
    std::mt19937_64 rng(6);
    for (int i = 0; i < 100000; ++i) {
      const Real6 a =
          rng() % 64 == 0 ? Real6{} : oracle::RandomReal6(rng, c.lowExponent, c.highExponent);
      ExpectSame(c.real6(a), c.form(FormOf(a, rng)), std::string(c.name) + " of " + Describe(a));
    }
  }
}

TEST(Real6DoubleForm, RoundingKeepsTheRangeOfRealSix) {
  const double largest = ToDoubleForm(Real6{kAllOnes, kMaxExponent, false});
  const double smallest = ToDoubleForm(Real6{kLeading, kMinExponent, false});
  struct Case {
    double y;
    Status status;
    double value;
  };
  const Case cases[] = {
      {largest, Status::rsOk, largest},
      {-largest, Status::rsOk, -largest},
      {std::nextafter(largest, 0.0) + 0.0, Status::rsOk, largest},
      {largest * (1 + 0x1p-41), Status::rsOverflow, 0},  // rounds up beyond the largest
      {HUGE_VAL, Status::rsOverflow, 0},
      {-HUGE_VAL, Status::rsOverflow, 0},
      {smallest, Status::rsOk, smallest},
      {smallest * (1 - 0x1p-42), Status::rsOk, smallest},  // rounds up to the smallest
      {smallest / 2, Status::rsOk, 0},
      {0x1p-1000, Status::rsOk, 0},
      {-0.0, Status::rsOk, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    const DoubleResult r = RoundToDoubleForm(c.y);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.value, c.value);
    const Result nearest = FromDouble(c.y);
    EXPECT_EQ(nearest.status, r.status) << "as FromDouble";
    if (r.status == Status::rsOk) {
      EXPECT_EQ(nearest.value, FromDoubleForm(r.value));
    }
  }
}

}  // namespace
}  // namespace r6
