// The functions: edge cases, and differential runs against MPFR at 200 bits rounded to 40 bits
// (nearest, ties away from zero) by the exact oracle.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdio>

#include "oracle.h"

namespace r6 {
namespace {

// Checks the Real6 functions in two ways: tables of edge cases with their statuses, and comparison
// with MPFR. In the comparison a Real6 argument goes to MPFR exactly, the 200-bit reference is
// rounded to a Real6 by RoundReference, and value and status are held against the function's own.
// The random runs tolerate a rare error of one unit, while the square root and the chosen midpoint
// arguments must match exactly. Generators with fixed seeds keep the arguments inside each
// function's domain and make runs repeatable.
constexpr int kArguments = 100000;
// Rounding twice, to 200 and then to 40 bits, can differ from rounding once only if the true value
// lies extremely close to a midpoint, about 160 bits beyond the last Real6 bit.
constexpr mpfr_prec_t kReferenceBits = 200;

Real6 Nearest(double d) {
  // The status is dropped, so this suits only numbers inside the range.
  return FromDouble(d).value;
}

TEST(Real6Functions, EdgeCasesAndFaults) {
  struct Row {
    const char* name;
    Result got;
    double expected;  // the Real6 nearest to it
    Status status = Status::rsOk;
  };
  const Real6 two = FromInteger(2);
  // Power works through Ln and Exp, so its rows show their rounding and faults: 2^3 comes out one
  // unit above 8, namely 8 + 2^-36, and a base of zero or below is a logarithm fault even for a
  // whole exponent. Exp overflows from about 88.03 (127 ln 2), which 39 ln 10 = 89.8 exceeds.
  const Row rows[] = {
      {"sqrt 16", Sqrt(FromInteger(16)), 4},
      {"sqrt 0", Sqrt(Real6{}), 0},
      {"sqrt 2", Sqrt(two), std::sqrt(2.0)},
      {"sqrt of the largest", Sqrt(Real6{(std::uint64_t{1} << 40) - 1, 255, false}),
       std::sqrt(std::ldexp(0xFFFFFFFFFFp0, 87))},
      {"sqrt of a negative value", Sqrt(Negate(two)), 0, Status::rsSqrtDomain},
      {"ln 1", Ln(FromInteger(1)), 0},
      {"ln 0", Ln(Real6{}), 0, Status::rsLogDomain},
      {"ln of a negative value", Ln(Negate(two)), 0, Status::rsLogDomain},
      {"exp 0", Exp(Real6{}), 1},
      {"exp 1", Exp(FromInteger(1)), std::exp(1.0)},
      {"exp beyond the range", Exp(FromInteger(89)), 0, Status::rsOverflow},
      {"exp below the range is 0", Exp(FromInteger(-89)), 0},
      {"sin 0", Sin(Real6{}), 0},
      {"cos 0", Cos(Real6{}), 1},
      {"arctan 1", ArcTan(FromInteger(1)), std::atan(1.0)},
      {"arctan of the largest", ArcTan(Real6{(std::uint64_t{1} << 40) - 1, 255, true}),
       -std::atan(1.0) * 2},
      {"2^3 through ln and exp", Power(two, FromInteger(3)), 8.0000000000145519},
      {"2^0.5", Power(two, Nearest(0.5)), std::sqrt(2.0)},
      {"2^-1", Power(two, FromInteger(-1)), 0.5},
      {"1^0", Power(FromInteger(1), Real6{}), 1},
      {"0^2 has no logarithm", Power(Real6{}, two), 0, Status::rsLogDomain},
      {"(-2)^2 has no logarithm", Power(Negate(two), two), 0, Status::rsLogDomain},
      {"10^39 overflows", Power(FromInteger(10), FromInteger(39)), 0, Status::rsOverflow},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.got.status, row.status);
    EXPECT_EQ(row.got.value, Nearest(row.expected)) << ToDouble(row.got.value);
  }
}

TEST(Real6Functions, IntegerParts) {
  struct Row {
    double value;
    double integer, fraction;
    Status roundStatus, truncStatus;
    double rounded, truncated;
  };
  constexpr Status ok = Status::rsOk;
  constexpr Status range = Status::rsIntRange;
  // Int and Trunc cut toward zero; Round takes halves away from zero. Round and Trunc must fit a
  // 32-bit integer, judged on the result: 2147483647.5 truncates to 2147483647 but rounds to
  // 2147483648, a range fault with value zero.
  const Row rows[] = {
      {1.5, 1, 0.5, ok, ok, 2, 1},
      {-1.5, -1, -0.5, ok, ok, -2, -1},
      {2.5, 2, 0.5, ok, ok, 3, 2},
      {-2.5, -2, -0.5, ok, ok, -3, -2},
      {-2.7, -2, -0.7, ok, ok, -3, -2},
      {0.49, 0, 0.49, ok, ok, 0, 0},
      {-0.5, 0, -0.5, ok, ok, -1, 0},
      {0, 0, 0, ok, ok, 0, 0},
      {2147483647.4, 2147483647, 0.4, ok, ok, 2147483647, 2147483647},
      {2147483647.5, 2147483647, 0.5, range, ok, 0, 2147483647},
      {-2147483648.4, -2147483648.0, -0.4, ok, ok, -2147483648.0, -2147483648.0},
      {-2147483648.5, -2147483648.0, -0.5, range, ok, 0, -2147483648.0},
      {2147483648.0, 2147483648.0, 0, range, range, 0, 0},
      {1e30, 1e30, 0, range, range, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    const Real6 v = Nearest(row.value);
    EXPECT_EQ(Int(v), Nearest(row.integer));
    // -0.5 has the integer part zero, which must not keep the minus sign.
    EXPECT_FALSE(Int(v).negative && Int(v).IsZero());
    EXPECT_NEAR(ToDouble(Frac(v)), row.fraction, 1e-2);  // 2^-8 apart near 2^31
    // The tolerance above only allows for the decimal table entry; this line holds Frac to the
    // exact difference.
    EXPECT_EQ(Frac(v), Sub(v, Int(v)).value);
    const Result rounded = Round(v);
    const Result truncated = Trunc(v);
    EXPECT_EQ(rounded.status, row.roundStatus);
    EXPECT_EQ(truncated.status, row.truncStatus);
    EXPECT_EQ(rounded.value, Nearest(row.rounded));
    EXPECT_EQ(truncated.value, Nearest(row.truncated));
  }
  // INT has no range limit: beyond 2^39 every Real6 is whole.
  const Real6 big = Real6{(std::uint64_t{1} << 40) - 1, 200, true};
  // Exponent 200 means a last bit of 2^32, so there is no fraction to cut off.
  EXPECT_EQ(Int(big), big);
  EXPECT_TRUE(Frac(big).IsZero());
}

// ---- Against MPFR ------------------------------------------------------------------------------

// The Real6 nearest to an MPFR value (exact: the value is m * 2^e with an integer m).
oracle::Expected RoundReference(mpfr_t y) {
  // Zero has no significand to scale, so it is answered before the split into integer and
  // exponent.
  if (mpfr_zero_p(y)) return {};
  mpz_class m;
  const mpfr_exp_t e = mpfr_get_z_2exp(m.get_mpz_t(), y);
  // The oracle takes sign and magnitude apart, with the value as a fraction over 1. No bit of the
  // reference is lost before this one rounding.
  return oracle::RoundExact(m < 0, abs(m), 1, static_cast<long>(e));
}

// Ties a Real6 function to its MPFR counterpart and to a generator of arguments. The generator
// must stay in the domain, since the reference is rounded as a finite number.
struct Function {
  const char* name;
  Result (*actual)(Real6);
  int (*reference)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
  Real6 (*argument)(std::mt19937_64&);
};

// Arguments: mostly of moderate size, a share across the whole range.
Real6 AnyArgument(std::mt19937_64& rng) {
  // Exponents from 89 to 149 put the magnitude between 2^-40 and 2^21; about one argument in five
  // may come from anywhere in the range.
  return rng() % 5 == 0 ? oracle::RandomReal6(rng) : oracle::RandomReal6(rng, 129 - 40, 129 + 20);
}

Real6 PositiveArgument(std::mt19937_64& rng) {
  // A quarter of the arguments lie in [0.5, 2), around the zero of the logarithm at 1, where its
  // value is small and relative accuracy is hardest to keep.
  Real6 a = rng() % 4 == 0 ? oracle::RandomReal6(rng, 128, 129) : oracle::RandomReal6(rng);
  a.negative = false;
  return a;
}

// Arguments of EXP whose value lies inside the range: |x| < 88.
Real6 ExpArgument(std::mt19937_64& rng) {
  Real6 a = oracle::RandomReal6(rng, 129 - 45, 129 + 6);
  // The draw stays below 128, so lowering the exponent by one halves a value that is too large:
  // 100 becomes 50, and nothing above 64 remains.
  if (ToDouble(Abs(a)) >= 88) a.exponent -= 1;
  return a;
}

int MpfrSqrt(mpfr_ptr y, mpfr_srcptr x, mpfr_rnd_t rnd) {
  return mpfr_sqrt(y, x, rnd);
}

const Function kFunctions[] = {
    {"sin", Sin, mpfr_sin, AnyArgument},        {"cos", Cos, mpfr_cos, AnyArgument},
    {"arctan", ArcTan, mpfr_atan, AnyArgument}, {"exp", Exp, mpfr_exp, ExpArgument},
    {"ln", Ln, mpfr_log, PositiveArgument},     {"sqrt", Sqrt, MpfrSqrt, PositiveArgument},
};

class Real6FunctionsVsMpfr : public testing::TestWithParam<Function> {};

// A differing status counts as a fault and is left out of the unit statistics, as a value beside a
// wrong status says nothing about rounding. Wrong values are only counted here and judged after
// the loop.
TEST_P(Real6FunctionsVsMpfr, CorrectlyRoundedAlmostAlwaysAndNeverMoreThanOneUnitOff) {
  const Function& f = GetParam();
  std::mt19937_64 rng(77);
  mpfr_t x, y;
  // The variable argument list ends at a null pointer; the cast gives it pointer type, which a
  // bare 0 would not have there.
  mpfr_inits2(kReferenceBits, x, y, static_cast<mpfr_ptr>(nullptr));
  int correct = 0;
  int faults = 0;
  double worstUnits = 0;
  for (int i = 0; i < kArguments; ++i) {
    const Real6 a = f.argument(rng);
    mpfr_set_d(x, ToDouble(a), MPFR_RNDN);  // exact
    f.reference(y, x, MPFR_RNDN);
    const oracle::Expected want = RoundReference(y);
    const Result got = f.actual(a);
    if (got.status != want.status) {
      if (++faults <= 5) ADD_FAILURE() << f.name << "(" << ToDouble(a) << ") status";
      continue;
    }
    if (got.value == want.value) {
      ++correct;
      continue;
    }
    // Each earlier argument was correct, a fault or wrong, so this difference is the number of
    // wrong ones so far, and only the first three are printed.
    if (i - correct - faults < 3) {
      std::printf("  %s(%.17g) gives %.17g, correctly rounded %.17g\n", f.name, ToDouble(a),
                  ToDouble(got.value), ToDouble(want.value));
    }
    // The last bit of the wanted value is worth 2^(exponent - 168), so the error is measured in
    // units of the correct result.
    const double unit = std::ldexp(1.0, want.value.exponent - 168);
    worstUnits = std::max(worstUnits, std::fabs(ToDouble(got.value) - ToDouble(want.value)) / unit);
  }
  mpfr_clears(x, y, static_cast<mpfr_ptr>(nullptr));
  const double share = 100.0 * correct / kArguments;
  std::printf("%s: %d of %d correctly rounded (%.4f%%), worst %.0f unit(s) off\n", f.name, correct,
              kArguments, share, worstUnits);
  EXPECT_EQ(faults, 0);
  // With 100000 arguments this lets at most one be rounded wrongly; faults lower the share as
  // well.
  EXPECT_GE(share, 99.999);
  EXPECT_LE(worstUnits, 1.0);
}

// Arguments whose leading series terms form a midpoint exactly, the deciding term lying below the
// resolution of long double: each was rounded the wrong way by a long double evaluation.
TEST(Real6FunctionsVsMpfr, ArgumentsWithAMidpointInTheLeadingTerms) {
  struct Row {
    const char* name;
    Result (*actual)(Real6);
    int (*reference)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
    double argument;
  };
  const double one = 1.0;
  // For cos(3 * 2^-20) the terms 1 - x^2/2 give 1 - 4.5 * 2^-40, exactly between two neighbours.
  // The next term, x^4/24 = 3.375 * 2^-80, decides for the upper one, 1 - 4 * 2^-40.
  const Row rows[] = {
      {"cos(2^-20 (1 + 2^-39))", Cos, mpfr_cos, std::ldexp(1.0, -20) * (1 + std::ldexp(one, -39))},
      {"cos(3 * 2^-20)", Cos, mpfr_cos, 3 * std::ldexp(1.0, -20)},
      {"exp(-2^-41 (1 + 2^-39))", Exp, mpfr_exp,
       -std::ldexp(1.0, -41) * (1 + std::ldexp(one, -39))},
      {"exp(2^-40)", Exp, mpfr_exp, std::ldexp(1.0, -40)},
      {"sin(3 * 2^-19)", Sin, mpfr_sin, 3 * std::ldexp(1.0, -19)},
      {"sin(3 * 2^-19 + 16 * 2^-57)", Sin, mpfr_sin,
       3 * std::ldexp(1.0, -19) + std::ldexp(1.0, -53)},
      {"sin(3 * 2^-19 + 32 * 2^-57)", Sin, mpfr_sin,
       3 * std::ldexp(1.0, -19) + std::ldexp(1.0, -52)},
      {"ln(1 + 6 * 2^-39)", Ln, mpfr_log, 1 + 6 * std::ldexp(1.0, -39)},
      {"ln(1 - 2^-40)", Ln, mpfr_log, 1 - std::ldexp(1.0, -40)},
      {"arctan(2^-20)", ArcTan, mpfr_atan, std::ldexp(1.0, -20)},
  };
  mpfr_t x, y;
  mpfr_inits2(kReferenceBits, x, y, static_cast<mpfr_ptr>(nullptr));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    mpfr_set_d(x, row.argument, MPFR_RNDN);
    row.reference(y, x, MPFR_RNDN);
    const Real6 a = Nearest(row.argument);
    // MPFR was given the double and the function gets the Real6, so the comparison holds only if
    // the argument needs no rounding.
    ASSERT_EQ(ToDouble(a), row.argument);
    const Result got = row.actual(a);
    EXPECT_EQ(got.value, RoundReference(y).value)
        << ToDouble(got.value) << " vs " << ToDouble(RoundReference(y).value);
  }
  mpfr_clears(x, y, static_cast<mpfr_ptr>(nullptr));
}

// The square root is always the correctly rounded one: over random arguments, and over arguments
// whose double root lies exactly on a midpoint between two Real6 neighbours, the exact root lying
// just above it or just below it. Those come from odd 41-bit m whose square is within 2^29 of a
// 40-bit value a: the root of a then lies within a fraction of a double unit of the midpoint m.
TEST(Real6FunctionsVsMpfr, SquareRootIsExactlyRoundedAlsoWhereTheDoubleRootIsAMidpoint) {
  mpfr_t x, y;
  mpfr_inits2(kReferenceBits, x, y, static_cast<mpfr_ptr>(nullptr));
  auto expectExact = [&](Real6 a) {
    mpfr_set_d(x, ToDouble(a), MPFR_RNDN);
    mpfr_sqrt(y, x, MPFR_RNDN);
    const Result got = Sqrt(a);
    EXPECT_EQ(got.status, Status::rsOk);
    EXPECT_EQ(got.value, RoundReference(y).value) << std::hexfloat << ToDouble(a);
  };

  std::mt19937_64 rng(41);
  for (int i = 0; i < 20000; ++i) expectExact(PositiveArgument(rng));

  int rootAbove = 0;
  int rootBelow = 0;
  while (rootAbove < 100 || rootBelow < 100) {
    // The shift leaves 41 bits; setting the top and lowest ones makes m an odd number in [2^40,
    // 2^41), halfway between two 40-bit significands.
    const std::uint64_t m = (rng() >> 23) | (std::uint64_t{1} << 40) | 1;
    const unsigned __int128 square = static_cast<unsigned __int128>(m) * m;
    // The square has 81 or 82 bits, too many for 64-bit arithmetic; dropping 41 or 42 of them
    // leaves 40 for the significand.
    const int shift = (square >> 81) != 0 ? 42 : 41;
    const auto low = static_cast<std::uint64_t>(square) & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t near = std::uint64_t{1} << 29;
    // Keeps m only if its square is within 2^29 of a multiple of 2^shift, on either side. As m is
    // odd, so is its square, and low is never 0: the root never falls exactly on the midpoint.
    if (low > near && (std::uint64_t{1} << shift) - low > near) continue;
    const auto significand = static_cast<std::uint64_t>(square >> shift) + (low > near);
    // Rounding up may carry to 2^40, which no longer fits a significand.
    if (significand >> 40) continue;
    const Real6 a{significand, static_cast<std::int32_t>(20 + rng() % 200), false};
    const double root = std::sqrt(ToDouble(a));
    // A double has 13 bits below the last Real6 bit, and 0x1000 there is exactly half a unit. This
    // also discards exponents of the wrong parity, for which the root is m times an odd power of
    // the square root of 2 and thus no midpoint.
    if ((std::bit_cast<std::uint64_t>(root) & 0x1FFF) != 0x1000) continue;
    const bool above = low > near;  // a was rounded up from m^2: its root lies above m
    // Each side is filled to 100 cases on its own, so neither can crowd out the other.
    if (above ? rootAbove >= 100 : rootBelow >= 100) continue;
    ++(above ? rootAbove : rootBelow);
    SCOPED_TRACE(above ? "root above the midpoint" : "root below the midpoint");
    expectExact(a);
  }
  mpfr_clears(x, y, static_cast<mpfr_ptr>(nullptr));
}

INSTANTIATE_TEST_SUITE_P(Functions, Real6FunctionsVsMpfr, testing::ValuesIn(kFunctions),
                         [](const testing::TestParamInfo<Function>& instance) {
                           // The names become part of the test names, so they have to be unique
                           // and made of letters, digits or underscores.
                           return std::string(instance.param.name);
                         });

}  // namespace
}  // namespace r6
