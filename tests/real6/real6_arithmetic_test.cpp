// Edge cases of the Real6 layout and arithmetic: bytes, ties, guard bits, limits, running sums.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "real6/real6.h"

namespace r6 {
namespace {

// Pins down Real6 at its edges: the six-byte layout, conversion from integers and to and from
// doubles, rounding and status of the four operations, comparison, and long running sums. Operands
// and expected results are mostly built as a 40-bit significand times a power of two, so a single
// wrong last bit fails a test. Table rows carry a name that SCOPED_TRACE puts into the failure
// message. The running sums go through number text, subtraction, division and repeated addition,
// so they depend on all of these rounding alike.
constexpr std::uint64_t kOne = std::uint64_t{1} << 39;  // significand of every power of two
constexpr std::uint64_t kAllOnes = (std::uint64_t{1} << 40) - 1;

// m * 2^scale as a Real6, with m in [2^39, 2^40).
Real6 Make(std::uint64_t m, int scale, bool negative = false) {
  // The stored exponent is scale + 168 and has to land in 1..255, so scale runs from -167 to 87.
  // The significand is stored as given, without normalising.
  return Real6{m, scale + 168, negative};
}
Real6 PowerOfTwo(int k) {
  // The significand is already 2^39, so the scale gives back 39: k = 0 becomes scale -39 and
  // exponent 129, the 0x81 of the layout rows.
  return Make(kOne, k - 39);
}
// Equals 2^127 - 2^87 with exponent 255; a result that rounds up to 2^127 is an overflow.
const Real6 kLargest = Make(kAllOnes, 87);
// Exponent 1. Results that are still below this after rounding become zero with status rsOk, not a
// fault.
const Real6 kSmallest = PowerOfTwo(-128);

TEST(Real6Bytes, LayoutOfKnownValues) {
  struct Row {
    const char* name;
    Real6 value;
    Real6Bytes bytes;
  };
  // The first byte is the exponent; the last holds the sign in its top bit and the seven highest
  // fraction bits. The leading significand bit is not stored. Ten is 1.25 * 2^3: exponent 129 + 3
  // = 0x84, and 0.25 * 128 = 0x20.
  const Row rows[] = {
      {"zero", Real6{}, {0, 0, 0, 0, 0, 0}},
      {"one", PowerOfTwo(0), {0x81, 0, 0, 0, 0, 0}},
      {"minus one", Negate(PowerOfTwo(0)), {0x81, 0, 0, 0, 0, 0x80}},
      {"one half", PowerOfTwo(-1), {0x80, 0, 0, 0, 0, 0}},
      {"ten", FromInteger(10), {0x84, 0, 0, 0, 0, 0x20}},
      {"smallest", kSmallest, {0x01, 0, 0, 0, 0, 0}},
      {"largest", kLargest, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"lowest fraction bit", Make(kOne | 1, 0), {0xA8, 0x01, 0, 0, 0, 0}},
      {"pi", Pi(), {0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ToBytes(row.value), row.bytes);
    EXPECT_EQ(FromBytes(row.bytes), row.value);
  }
}

TEST(Real6Bytes, EveryValueSurvivesItsBytesAndADouble) {
  const Real6 values[] = {kSmallest, kLargest, Make(kAllOnes, -167, true), Pi()};
  for (const Real6& v : values) {
    // A 40-bit significand fits into the 53 bits of a double, so the way there and back must be
    // exact, even at both ends of the range.
    const Result back = FromDouble(ToDouble(v));
    EXPECT_EQ(back.value, v);
    EXPECT_EQ(back.status, Status::rsOk);
  }
  std::mt19937_64 rng(3);
  for (int i = 0; i < 10000; ++i) {
    // OR with kOne sets the leading bit that every nonzero Real6 needs, and the exponent is drawn
    // from 1..255, so zero never occurs here.
    const Real6 v{kOne | (rng() & (kOne - 1)), static_cast<int>(1 + rng() % 255), (rng() & 1) != 0};
    ASSERT_EQ(FromBytes(ToBytes(v)), v);
    ASSERT_EQ(FromDouble(ToDouble(v)).value, v);
  }
  EXPECT_EQ(ToDouble(kLargest), std::ldexp(static_cast<double>(kAllOnes), 87));
  EXPECT_EQ(ToDouble(kSmallest), std::ldexp(1.0, -128));
}

enum class Op { kAdd, kSub, kMul, kDiv };

Result Apply(Op op, Real6 a, Real6 b) {
  switch (op) {
    case Op::kAdd:
      return Add(a, b);
    case Op::kSub:
      return Sub(a, b);
    case Op::kMul:
      return Mul(a, b);
    case Op::kDiv:
      return Div(a, b);
  }
  // Reached only by a value outside the four enumerators.
  return {};
}

// The range is judged after rounding: (2^39 + 1) * 2^-166 times (2^40 - 2) * 2^-41 is 2^-128 -
// 2^-206, just under the smallest value, yet it rounds up to it and is kept. Faults are expected
// to carry the value zero beside their status.
TEST(Real6Arithmetic, RoundingGuardBitsAndLimits) {
  struct Row {
    const char* name;
    Op op;
    Real6 a, b;
    Real6 expected;
    Status status = Status::rsOk;
  };
  const Real6 one = PowerOfTwo(0);
  // In the product tie, 3 * (2^39 + 3) = 3 * 2^39 + 9 needs 41 bits. Halved it is 3 * 2^38 + 4.5,
  // which goes away from zero to + 5; ties to even would give + 4.
  const Real6 three = FromInteger(3);
  // The dropped-bits row shows the 8 guard bits at work. In units of 2^-47, one is 2^47 and the
  // subtrahend is 192 plus a tiny rest, which is cut off. The difference 2^47 - 192 is 2^40 - 1.5
  // in units of 2^-40, a tie that goes up to 2^40 - 1. Had the rest been kept, the result would be
  // 2^40 - 2.
  const Row rows[] = {
      {"half a unit added is a tie, away from zero", Op::kAdd, one, PowerOfTwo(-40),
       Make(kOne + 1, -39)},
      {"half a unit below one is exact", Op::kSub, one, PowerOfTwo(-40), Make(kAllOnes, -40)},
      {"exponent difference 41 leaves the larger operand", Op::kSub, one,
       Make(kOne + kOne / 2, -80), one},
      {"exponent difference 41 with a tie still leaves it", Op::kAdd, one, PowerOfTwo(-41), one},
      {"bits below the guard bits are dropped before rounding", Op::kSub, one,
       Make(kOne + kOne / 2 + 1, -79), Make(kAllOnes, -40)},
      {"negative operands round away from zero too", Op::kAdd, Negate(one), Negate(PowerOfTwo(-40)),
       Make(kOne + 1, -39, true)},
      {"equal values cancel to plus zero", Op::kSub, Negate(three), Negate(three), Real6{}},
      {"cancellation to below the smallest gives zero", Op::kSub, Make(kOne + 1, -167), kSmallest,
       Real6{}},
      {"adding zero", Op::kAdd, Real6{}, Negate(three), Negate(three)},
      {"sum beyond the largest", Op::kAdd, kLargest, kLargest, Real6{}, Status::rsOverflow},
      {"half a unit of the largest rounds beyond it", Op::kAdd, kLargest, PowerOfTwo(86), Real6{},
       Status::rsOverflow},
      {"product tie goes away, not to even", Op::kMul, three, Make(kOne + 3, -39),
       Make(3 * (kOne / 2) + 5, -38)},
      {"negative product tie goes away from zero", Op::kMul, Negate(three), Make(kOne + 3, -39),
       Make(3 * (kOne / 2) + 5, -38, true)},
      {"largest squared overflows", Op::kMul, kLargest, kLargest, Real6{}, Status::rsOverflow},
      {"product below the smallest is zero", Op::kMul, kSmallest, PowerOfTwo(-1), Real6{}},
      {"product rounding up to the smallest is kept", Op::kMul, Make(kOne + 1, -166),
       Make(kAllOnes - 1, -41), kSmallest},
      {"multiplying by zero", Op::kMul, kLargest, Real6{}, Real6{}},
      {"one third", Op::kDiv, one, three, Make(0xAAAAAAAAABULL, -41)},
      {"one tenth lies above 0.1", Op::kDiv, one, FromInteger(10), Make(0xCCCCCCCCCDULL, -43)},
      {"minus two thirds", Op::kDiv, Negate(FromInteger(2)), three,
       Make(0xAAAAAAAAABULL, -40, true)},
      {"division by zero", Op::kDiv, one, Real6{}, Real6{}, Status::rsDivisionByZero},
      {"zero divided by zero", Op::kDiv, Real6{}, Real6{}, Real6{}, Status::rsDivisionByZero},
      {"quotient beyond the largest", Op::kDiv, kLargest, PowerOfTwo(-1), Real6{},
       Status::rsOverflow},
      {"quotient below the smallest", Op::kDiv, kSmallest, three, Real6{}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Result z = Apply(row.op, row.a, row.b);
    EXPECT_EQ(z.status, row.status);
    EXPECT_EQ(z.value, row.expected) << ToDouble(z.value) << " vs " << ToDouble(row.expected);
  }
}

// Only the sign of Compare is checked, so its magnitude is free. Each row is also run with its
// operands swapped, which must reverse the order.
TEST(Real6Arithmetic, ComparisonIsExact) {
  struct Row {
    const char* name;
    Real6 a, b;
    int expected;
  };
  const Row rows[] = {
      {"equal", Pi(), Pi(), 0},
      {"zeros", Real6{}, Negate(Real6{}), 0},
      {"last bit", Make(kOne + 1, 0), Make(kOne, 0), 1},
      {"exponent before significand", Make(kOne, 1), Make(kAllOnes, 0), 1},
      {"negative values reverse", Make(kOne, 1, true), Make(kAllOnes, 0, true), -1},
      {"smallest above zero", kSmallest, Real6{}, 1},
      {"negative below zero", Real6{}, Make(kOne, -167, true), 1},
      {"sign before magnitude", Negate(kLargest), kSmallest, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Compare(row.a, row.b) > 0, row.expected > 0);
    EXPECT_EQ(Compare(row.a, row.b) < 0, row.expected < 0);
    EXPECT_EQ(Compare(row.b, row.a) < 0, row.expected > 0);
  }
}

// Zero has a single form with negative false; a zero with the sign set would spoil bitwise
// equality and the byte layout.
TEST(Real6Arithmetic, NegationMakesNoNegativeZero) {
  EXPECT_FALSE(Negate(Real6{}).negative);
  EXPECT_EQ(Negate(Negate(Pi())), Pi());
  EXPECT_FALSE(Abs(Negate(Pi())).negative);
  EXPECT_FALSE(Mul(Negate(Pi()), Real6{}).value.negative);
}

TEST(Real6Conversion, WholeNumbersAndDoubles) {
  struct Row {
    const char* name;
    std::int64_t v;
    Real6 expected;
  };
  // At 2^40 and above the spacing is 2 or more: 2^40 + 1 is 2^39 + 0.5 units of 2, a tie that goes
  // up, while 2^41 + 1 is 2^39 + 0.25 units of 4 and goes down. INT64_MIN has a magnitude that no
  // int64 can hold.
  const Row rows[] = {
      {"zero", 0, Real6{}},
      {"minus one", -1, Make(kOne, -39, true)},
      {"largest exact", (std::int64_t{1} << 40) - 1, Make(kAllOnes, 0)},
      {"a tie beyond 2^40 goes away", (std::int64_t{1} << 40) + 1, Make(kOne + 1, 1)},
      {"below a tie goes down", (std::int64_t{1} << 41) + 1, Make(kOne, 2)},
      {"most negative", INT64_MIN, Make(kOne, 24, true)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FromInteger(row.v), row.expected);
  }
  // The spacing just above one is 2^-39, so 2^-40 more is a tie and rounds away, whereas 2^-41
  // more is a quarter unit and is lost.
  EXPECT_EQ(FromDouble(1.0 + std::ldexp(1.0, -40)).value, Make(kOne + 1, -39));
  EXPECT_EQ(FromDouble(-(1.0 + std::ldexp(1.0, -41))).value, Make(kOne, -39, true));
  EXPECT_EQ(FromDouble(std::ldexp(1.0, 127)).status, Status::rsOverflow);
  EXPECT_EQ(FromDouble(std::ldexp(1.0, -129)).value, Real6{});
  EXPECT_EQ(FromDouble(NAN).status, Status::rsOverflow);
}

// Running sums as the tabulations form them: x := x + step, one Real6 addition each.
Real6 Parsed(const char* text) {
  const ParseResult r = ParseNumber(text);
  // An ASSERT cannot be used in a function that returns a value, so after a failure the caller
  // goes on with whatever value the parse left.
  EXPECT_TRUE(r.ok) << text;
  return r.value;
}

Real6 StepOf(const char* start, const char* end, int count) {
  // count includes both end points, hence count - 1 steps; it must be at least 2, or the division
  // is by zero. The statuses of both operations are dropped.
  return Div(Sub(Parsed(end), Parsed(start)).value, FromInteger(count - 1)).value;
}

TEST(Real6RunningSums, StepsNearAMillionMoveByOneSpacingOrNotAtAll) {
  struct Row {
    const char* name;
    const char* end;
    int count;
    double move;  // the change of x per addition
  };
  // A million lies between 2^19 and 2^20, where the spacing is 2^-20, about 9.5e-7. A step above
  // half of that, 4.8e-7, but below one and a half moves x by a whole spacing; a smaller one is
  // rounded away each time. So 799 steps of about 1.25e-6 reach only about 1000000.00076, short of
  // the end.
  const Row rows[] = {
      {"step about 1.25e-6 moves by one spacing", "1000000.001", 800, std::ldexp(1.0, -20)},
      {"step about 1.25e-7 does not move", "1000000.0001", 800, 0.0},
      {"step about 3.4e-7 does not move", "1000000.00001", 30, 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Real6 step = StepOf("1000000", row.end, row.count);
    Real6 x = Parsed("1000000");
    for (int i = 1; i < row.count; ++i) {
      const Real6 next = Add(x, step).value;
      // Exact comparison is sound: both values are multiples of 2^-20 that a double holds exactly,
      // and so is their difference.
      ASSERT_EQ(ToDouble(next) - ToDouble(x), row.move) << "point " << i;
      x = next;
    }
  }
}

TEST(Real6RunningSums, TenthsEndAboveOneAndQuartersAreExact) {
  const Real6 tenth = StepOf("0", "1", 11);
  EXPECT_GT(ToDouble(tenth), 0.1);
  Real6 x{};
  for (int i = 0; i < 10; ++i) x = Add(x, tenth).value;
  // The rounded tenth is slightly too large and the sum ends above one, but by too little to show
  // in the 11 digits printed below. A loop that ran while x <= 1 would miss its last point.
  EXPECT_GT(Compare(x, FromInteger(1)), 0);
  EXPECT_EQ(FormatScientific(x, 17), " 1.0000000000E+00");
  EXPECT_EQ(FormatFixed(x, 5, 2), " 1.00");

  const Real6 quarter = StepOf("0", "1", 5);
  Real6 q{};
  // A quarter is a power of two, so each partial sum is exact and can be compared without
  // tolerance.
  for (int i = 1; i <= 4; ++i) {
    q = Add(q, quarter).value;
    EXPECT_EQ(ToDouble(q), 0.25 * i);
  }
}

}  // namespace
}  // namespace r6
