// The printed forms and the reading of number text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "real6/real6.h"

namespace r6 {
namespace {

// Only the value of FromDouble's result is kept here, so an input outside the Real6 range would
// pass without a word. The doubles in the tables must be zero or lie between about 2.9E-39 and
// 1.7E+38 in magnitude.
Real6 Nearest(double d) {
  return FromDouble(d).value;
}

TEST(Real6Text, ScientificForm) {
  struct Row {
    const char* name;
    // Held as a Real6, not a double, so that a row can give the significand and exponent outright,
    // as the smallest and largest values do.
    Real6 value;
    int width;
    const char* text;
  };
  // The sign place, the digit, the point and the four characters of the exponent take 7 places,
  // and the rest of the width goes to decimals: 17 gives 10 and 10 gives 3. The decimals stay
  // between 1 and 10, so width 20 pads with three blanks and width 3 still prints eight
  // characters. A half is rounded away from zero: -2.55 becomes -2.6.
  const Row rows[] = {
      {"pi", Pi(), 17, " 3.1415926536E+00"},
      {"e", E(), 17, " 2.7182818285E+00"},
      {"zero", Real6{}, 17, " 0.0000000000E+00"},
      {"minus a thousandth", Nearest(-0.001), 17, "-1.0000000000E-03"},
      {"1234.5", Nearest(1234.5), 17, " 1.2345000000E+03"},
      {"rounds up to a new power of ten", Nearest(9.99999999999), 17, " 1.0000000000E+01"},
      {"just below the rounding", Nearest(9.9999999999), 17, " 9.9999999999E+00"},
      {"smallest", Real6{std::uint64_t{1} << 39, 1, false}, 17, " 2.9387358771E-39"},
      {"largest", Real6{(std::uint64_t{1} << 40) - 1, 255, true}, 17, "-1.7014118346E+38"},
      {"wider pads in front", Nearest(0.5), 20, "    5.0000000000E-01"},
      {"narrow keeps two digits", Nearest(-25.5), 3, "-2.6E+01"},
      {"width 10 gives four digits", Nearest(123456), 10, " 1.235E+05"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FormatScientific(row.value, row.width), row.text);
  }
}

TEST(Real6Text, FixedForm) {
  struct Row {
    double value;
    // The width is a minimum: 99.999 with two decimals rounds to 100.00 and takes six places
    // although five were asked for.
    int width, decimals;
    const char* text;
  };
  // At most eleven significant digits are shown and zeros fill the places after them, so
  // 123456789012345 prints as 123456789010000.00. The sign is that of the value before rounding,
  // which is why -0.001 gives -0.00.
  const Row rows[] = {
      {3.14159, 5, 2, " 3.14"},
      {-3.14159, 5, 2, "-3.14"},
      {0, 5, 2, " 0.00"},
      {0.5, 5, 2, " 0.50"},
      {0.005, 5, 2, " 0.01"},
      {0.00001, 5, 2, " 0.00"},
      {-0.001, 5, 2, "-0.00"},
      {99.999, 5, 2, "100.00"},
      {1234.5, 5, 2, "1234.50"},
      {123456789012345.0, 5, 2, "123456789010000.00"},
      {-0.5, 5, 2, "-0.50"},
      {100, 5, 2, "100.00"},
      {2.5, 3, 0, "  3"},
      {0.4, 1, 0, "0"},
      {0.0123, 0, 4, "0.0123"},
      {1.0 / 3, 0, 11, "0.33333333333"},
      {-2.0 / 3, 0, 11, "-0.66666666667"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(FormatFixed(Nearest(row.value), row.width, row.decimals), row.text);
  }
}

// Whole numbers of up to 12 digits are Real6 values exactly, so their fixed text is their decimal
// text: every block of six leading digits, and every block of six trailing ones ending in 0 (the
// twelfth digit is never shown).
TEST(Real6Text, FixedFormOfWholeNumbersShowsEveryDigitBlock) {
  int mismatches = 0;
  for (std::int64_t k = 0; k < 1000000; ++k) {
    // The second value has twelve digits and ends in 0, since only eleven are shown: k = 999999
    // gives 100009999990. Both values stay below 2^40, so FromInteger has nothing to round.
    for (const std::int64_t v : {k, 100000000000 + 10 * k}) {
      const std::string text = FormatFixed(FromInteger(v), 0, 0);
      // The count goes up only when the texts differ, and only the first five differences are
      // printed. A broken formatter would otherwise flood the log with up to two million failures;
      // the check after the loop still gives the total.
      if (text != std::to_string(v) && ++mismatches <= 5) ADD_FAILURE() << v << ": " << text;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Unlike the scientific form, this one leaves no blank in the sign's place of a number that is not
// negative.
TEST(Real6Text, IntegerForm) {
  EXPECT_EQ(FormatInteger(0), "0");
  EXPECT_EQ(FormatInteger(800), "800");
  EXPECT_EQ(FormatInteger(-32768), "-32768");
}

TEST(Real6Parse, NumberText) {
  struct Row {
    const char* text;
    bool ok;
    double value;  // when ok: the Real6 nearest to it
    // Counted from 1: the second point of "1.2.3" is at 4. When the text ends too early or the
    // number is out of range, it is the place just after the text, so "1E" gives 3 and "2E38"
    // gives 5.
    std::size_t errorPosition;
  };
  // Blanks may lead but not follow, and the exponent may be hexadecimal after a '$'. A result too
  // small becomes zero and is accepted, while one too large is refused. The last row is refused
  // although its value is near 0.1, because its digits without the point already overflow as a
  // whole number.
  const Row rows[] = {
      {"3.1415926536", true, 3.1415926536, 0},
      {" 3.1415926536E+00", true, 3.1415926536, 0},
      {"   -12.5", true, -12.5, 0},
      {"+7", true, 7, 0},
      {".5", true, 0.5, 0},
      {"5.", true, 5, 0},
      {".", true, 0, 0},
      {"-0", true, 0, 0},
      {"1e3", true, 1000, 0},
      {"25E-2", true, 0.25, 0},
      {"1E$A", true, 1e10, 0},
      {"1E-63", true, 0, 0},
      {"1E38", true, ToDouble(Nearest(1e38)), 0},
      {"1.7E38", true, 1.7e38, 0},
      {"170141183460469231731687303715884105727", false, 0, 40},
      {"", false, 0, 1},
      {"   ", false, 0, 4},
      {"-", false, 0, 2},
      {"E5", false, 0, 1},
      {"1.2.3", false, 0, 4},
      {"12a", false, 0, 3},
      {"1 ", false, 0, 2},
      {"1E", false, 0, 3},
      {"1E+", false, 0, 4},
      {"1Ex", false, 0, 3},
      {"1E5x", false, 0, 4},
      {"1E64", false, 0, 5},
      {"2E38", false, 0, 5},
      {"200000000000000000000000000000000000000", false, 0, 40},
      {".1000000000000000000000000000000000000001", false, 0, 42},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const ParseResult r = ParseNumber(row.text);
    EXPECT_EQ(r.ok, row.ok);
    if (row.ok) {
      EXPECT_EQ(r.value, Nearest(row.value));
      // A zero that was read has no sign, not even for "-0".
      EXPECT_FALSE(r.value.IsZero() && r.value.negative);
    } else {
      EXPECT_EQ(r.errorPosition, row.errorPosition);
      EXPECT_TRUE(r.value.IsZero());
    }
  }
}

TEST(Real6Parse, ScalingIsOneRoundedStepAfterTheWholeNumber) {
  // 0.1 is 1 / 10 in one division; 3.14159 is 314159 / 10^5, not the Real6 nearest 3.14159.
  EXPECT_EQ(ParseNumber("0.1").value, Div(FromInteger(1), FromInteger(10)).value);
  EXPECT_EQ(ParseNumber("3.14159").value, Div(FromInteger(314159), FromInteger(100000)).value);
  EXPECT_EQ(ParseNumber("12E3").value, FromInteger(12000));
  // Powers of ten beyond 10^38 are taken in steps: 1234 * 10^-40 is still a Real6.
  EXPECT_NEAR(ToDouble(ParseNumber("1234E-40").value), 1.234e-37, 1e-47);
}

// The whole number of the digits is value * 10 + digit with every step rounded, also where the
// digits pass 2^40 (the steps start to round) and far beyond; the point only moves the scaling.
TEST(Real6Parse, WholeNumberIsBuiltDigitByRoundedDigit) {
  // The statuses of Mul and Add are dropped, so the digits must not overflow. The longest text
  // made below has 37 digits and stays under 10^37.
  const auto stepped = [](std::string_view digits) {
    Real6 whole;
    for (const char c : digits)
      whole = Add(Mul(whole, FromInteger(10)).value, FromInteger(c - '0')).value;
    return whole;
  };
  std::vector<std::string> texts = {"1099511627775", "1099511627776", "1099511627777",
                                    "109951162777",  "109951162778",  "1099511627769",
                                    "9999999999999", "10995116277760"};
  // A fixed seed gives the same texts on every run; the unsigned product wraps modulo 2^64 by
  // design.
  std::uint64_t seed = 12345;
  for (int i = 0; i < 400; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    std::string text;
    const int length = 8 + i % 30;  // across the 13 digits of 2^40 and well past them
    for (int k = 0; k < length; ++k) text += static_cast<char>('0' + (seed >> (k % 60)) % 10);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const ParseResult whole = ParseNumber(text);
    ASSERT_TRUE(whole.ok);
    EXPECT_EQ(whole.value, stepped(text));
    // The point goes before the last three digits, so 1099511627775 becomes 1099511627.775 and the
    // expected value is the same whole divided once by 1000.
    const std::string withPoint =
        text.substr(0, text.size() - 3) + "." + text.substr(text.size() - 3);
    EXPECT_EQ(ParseNumber(withPoint).value, Div(stepped(text), FromInteger(1000)).value);
  }
}

// The scaling by 10^n is the Real6 multiplication or division by the power's nearest Real6, value
// and status, at every power the text can ask for and on wholes of every length (overflow above
// the range, zero below it).
TEST(Real6Parse, ScalingIsTheRealOperationAtEveryPower) {
  std::uint64_t seed = 987654321;
  for (int i = 0; i < 300; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    // The modulus runs from 2^4 to 2^43, so the wholes lie between 1 and 2^43 and some pass 2^40,
    // where they no longer fit a significand exactly. The shift leaves 44 bits, enough for the
    // largest modulus.
    const std::string digits =
        std::to_string((seed >> 20) % (std::uint64_t{1} << (4 + i % 40)) + 1);
    const Real6 whole = ParseNumber(digits).value;
    // 10^38 is the last power of ten within the range, and the expected value needs the power
    // itself as a Real6.
    for (int n = -38; n <= 38; ++n) {
      const std::string text = digits + "E" + std::to_string(n);
      SCOPED_TRACE(text);
      // A negative power divides by 10^-n. Multiplying by a rounded 10^n instead could differ in
      // the last bit.
      const Result expected = n >= 0 ? Mul(whole, ParseNumber("1E" + std::to_string(n)).value)
                                     : Div(whole, ParseNumber("1E" + std::to_string(-n)).value);
      const ParseResult r = ParseNumber(text);
      EXPECT_EQ(r.ok, expected.status == Status::rsOk);
      if (r.ok) {
        EXPECT_EQ(r.value, expected.value);
      }
    }
  }
}

TEST(Real6Parse, ConstantTextsComeBackAsTheirRoundedValues) {
  for (const Real6 v : {Pi(), E(), Nearest(0.123456789012), Nearest(-4.5e-20)}) {
    const std::string text = FormatScientific(v, 17);
    const ParseResult r = ParseNumber(text);
    ASSERT_TRUE(r.ok) << text;
    EXPECT_EQ(FormatScientific(r.value, 17), text);
    // Eleven digits lose at most half a unit of the last one, which is 5E-11 of the value when the
    // first digit is 1.
    EXPECT_NEAR(ToDouble(r.value), ToDouble(v), std::fabs(ToDouble(v)) * 5e-11);
  }
}

TEST(Real6Parse, TypedValues) {
  Real6 real;
  EXPECT_TRUE(ParseTypedReal("-2.5e1", real));
  EXPECT_EQ(ToDouble(real), -25);
  EXPECT_FALSE(ParseTypedReal("2,5", real));
  EXPECT_FALSE(ParseTypedReal(" 2", real));  // the token holds no blanks
  EXPECT_FALSE(ParseTypedReal("", real));

  struct Row {
    const char* token;
    // Both bounds are allowed values: 65535 passes with a high of 65535 and 65536 does not.
    std::int64_t low, high;
    bool ok;
    std::int64_t value;
  };
  // The reading has a 32-bit limit of its own, whatever the bounds: 2147483648 is refused even
  // between INT64_MIN and INT64_MAX. A sign may stand before the '$', so -$10 is -16.
  const Row rows[] = {
      {"800", 0, 65535, true, 800},
      {"+12", 0, 65535, true, 12},
      {"$1F", 0, 65535, true, 31},
      {"$ffff", 0, 65535, true, 65535},
      {"-$10", -100, 100, true, -16},
      {"65536", 0, 65535, false, 0},
      {"-1", 0, 65535, false, 0},
      {"2147483647", INT32_MIN, INT32_MAX, true, 2147483647},
      {"-2147483648", INT32_MIN, INT32_MAX, true, -2147483648LL},
      {"2147483648", INT64_MIN, INT64_MAX, false, 0},
      {"99999999999999999999999", INT64_MIN, INT64_MAX, false, 0},
      {"12.0", 0, 65535, false, 0},
      {"$", 0, 65535, false, 0},
      {"$G", 0, 65535, false, 0},
      {"", 0, 65535, false, 0},
      {"+", 0, 65535, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.token);
    // No row expects -7, so finding it afterwards shows that a refused token left the variable
    // alone.
    std::int64_t value = -7;
    EXPECT_EQ(ParseTypedInteger(row.token, row.low, row.high, value), row.ok);
    EXPECT_EQ(value, row.ok ? row.value : -7);
  }
}

}  // namespace
}  // namespace r6
