// The evaluator: values of whole expressions, the faults of the arithmetic, the operand checks
// on malformed Polish forms, and the fault texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/page_text.h"
#include "exprcalc/evaluate.h"
#include "logic_test_support.h"
#include "tests/support/screen.h"

namespace calc {
namespace {

using testing::PolishOf;
using testing::R;

EvalResult EvaluateText(const char* text, double x = 0, double y = 0) {
  return Evaluate(PolishOf(text), R(x), R(y));
}

struct ValueCase {
  const char* input;
  double x;
  double y;
  double value;
  double tolerance;  // 0: exact
};

TEST(Evaluator, ComputesTheValueOfAnExpression) {
  const ValueCase cases[] = {
      {"1-2-3", 0, 0, -4, 0},
      {"8/4/2", 0, 0, 1, 0},
      {"2+3*4", 0, 0, 14, 0},
      {"(2+3)*4", 0, 0, 20, 0},
      {"2^3", 0, 0, 8, 1e-10},
      {"2^3^2", 0, 0, 64, 1e-9},
      {"2^0.5", 0, 0, std::sqrt(2.0), 1e-11},
      {"2^-1", 0, 0, 0.5, 1e-12},
      {"1^0", 0, 0, 1, 1e-12},
      {"-2^2", 0, 0, 4, 1e-10},  // the square of -2
      {"(-2)^3", 0, 0, -8, 1e-10},
      {"0^2", 0, 0, 0, 0},
      {"X^0", 0, 0, 1, 0},
      {"COS(X)^2+SIN(X)^2", 2, 0, 1, 1e-11},  // the cosine of 2 is negative
      {"ROUND(2.5)", 0, 0, 3, 0},
      {"ROUND(-2.5)", 0, 0, -3, 0},
      {"ROUND(2.49)", 0, 0, 2, 0},
      {"TRUNC(-2.7)", 0, 0, -2, 0},
      {"INT(-2.7)", 0, 0, -2, 0},
      {"FRAC(-2.7)", 0, 0, -0.7, 1e-11},
      {"INT(10000000000000.5)", 0, 0, 1e13, 0},  // beyond the 32-bit range: no limit
      {"INT(0.99)", 0, 0, 0, 0},
      {"TRUNC(2147483647.9)", 0, 0, 2147483647, 0},
      {"ROUND(-2147483648.4)", 0, 0, -2147483648.0, 0},
      {"ABS(-3)", 0, 0, 3, 0},
      {"SQR(3)", 0, 0, 9, 0},
      {"SQRT(16)", 0, 0, 4, 0},
      {"SQRT(0)", 0, 0, 0, 0},
      {"X*Y", 2, 3, 6, 0},
      {"X-Y", 2, 3, -1, 0},
      {"Y", 7, 3, 3, 0},
      {"2*-SIN(X)", 1, 0, -2 * std::sin(1.0), 1e-11},
      {"-SIN(X)", 1, 0, -std::sin(1.0), 1e-11},
      {"1+-SIN(X)", 1, 0, 1 - std::sin(1.0), 1e-11},
      {"2^-SIN(X)", 1, 0, std::pow(2.0, -std::sin(1.0)), 1e-11},
      {"COS(PI)", 0, 0, -1, 1e-11},
      {"LN(EE)", 0, 0, std::log(2.7182818285), 1e-11},  // EE held to 11 digits
      {"EXP(1)", 0, 0, std::exp(1.0), 1e-11},
      {"ARCTAN(1)*4", 0, 0, std::acos(-1.0), 1e-11},
      {"SIN(X)*EXP(-X/10)+SQRT(ABS(X))", -2, 0, std::sin(-2.0) * std::exp(0.2) + std::sqrt(2.0),
       1e-11},
      {"X*X*3-X/7+2*X-1", 1.5, 0, 1.5 * 1.5 * 3 - 1.5 / 7 + 3 - 1, 1e-10},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.input);
    const EvalResult result = EvaluateText(c.input, c.x, c.y);
    ASSERT_EQ(result.fault, EvalFault::efNone);
    if (c.tolerance == 0) {
      EXPECT_EQ(r6::ToDouble(result.value), c.value);
    } else {
      EXPECT_NEAR(r6::ToDouble(result.value), c.value, c.tolerance);
    }
  }
}

TEST(Evaluator, NegatingZeroGivesPlainZero) {
  const EvalResult result = EvaluateText("-X", 0);
  ASSERT_EQ(result.fault, EvalFault::efNone);
  EXPECT_TRUE(result.value.IsZero());
  EXPECT_FALSE(result.value.negative);
}

TEST(Evaluator, UnderflowGivesZeroAndGoesOn) {
  // 1e-30 squared is below the smallest Real6: 0, and the sum goes on with it.
  const EvalResult result = EvaluateText("SQR(.000000000000000000000000000001)+1");
  ASSERT_EQ(result.fault, EvalFault::efNone);
  EXPECT_EQ(r6::ToDouble(result.value), 1.0);
}

TEST(Evaluator, ArithmeticLimitsGiveFaults) {
  struct FaultCase {
    const char* input;
    double x;
    EvalFault fault;
  };
  const FaultCase cases[] = {
      {"1/0", 0, EvalFault::efDivisionByZero},
      {"1/X", 0, EvalFault::efDivisionByZero},
      {"1/(X-X)+SQRT(-1)", 3, EvalFault::efDivisionByZero},  // the first fault stops
      {"100000000000000000000*10000000000000000000", 0, EvalFault::efOverflow},
      {"170000000000000000000000000000000000000+100000000000000000000000000000000000000", 0,
       EvalFault::efOverflow},
      {"EXP(100)", 0, EvalFault::efOverflow},
      {"SQR(10000000000000000000000)", 0, EvalFault::efOverflow},
      {"1000/.0000000000000000000000000000000000001", 0, EvalFault::efOverflow},
      {"10^39", 0, EvalFault::efOverflow},
      {"LN(0)", 0, EvalFault::efLogDomain},
      {"LN(-1)", 0, EvalFault::efLogDomain},
      {"(-8)^(1/3)", 0, EvalFault::efNegativeBasePower},
      {"X^-1", 0, EvalFault::efDivisionByZero},
      {"(-2)^128", 0, EvalFault::efOverflow},
      {"SQRT(-1)", 0, EvalFault::efSqrtDomain},
      {"SQRT(X)", -0.5, EvalFault::efSqrtDomain},
      {"ROUND(2147483647.5)", 0, EvalFault::efIntRange},
      {"TRUNC(2147483648)", 0, EvalFault::efIntRange},
      {"TRUNC(-2147483649)", 0, EvalFault::efIntRange},
      {"ROUND(10000000000000)", 0, EvalFault::efIntRange},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(EvaluateText(c.input, c.x).fault, c.fault);
  }
}

// The value of a step that must not fail.
r6::Real6 v(r6::Result r) {
  EXPECT_EQ(r.status, r6::Status::rsOk);
  return r.value;
}

// a ^ b through the evaluator: the Polish form "a b ^" with both as numbers.
EvalResult PowerOf(r6::Real6 a, r6::Real6 b) {
  Formula formula;
  formula.polish.items[formula.polish.count++] = MakeNumberToken(a);
  formula.polish.items[formula.polish.count++] = MakeNumberToken(b);
  formula.polish.items[formula.polish.count++] = MakeOperatorToken(OpCode::opPow);
  return Evaluate(formula, R(0), R(0));
}

// The largest and the smallest magnitude of a Real6.
constexpr long double kLargestReal6 = (2.0L - 0x1p-39L) * 0x1p127L;
constexpr long double kSmallestReal6 = 0x1p-128L;

// Every base of the table with every exponent, against the C library's power of the same two
// values in long double: a NaN there (a negative base, an exponent that is no whole number) is
// efNegativeBasePower, an infinity (a zero base) the division by zero, a magnitude beyond the
// largest Real6 the overflow, one below the smallest an unsigned 0.
TEST(Power, MatchesTheLibraryPowerForEveryBaseAndExponent) {
  const double bases[] = {-2, -1, -0.5, 0, 0.5, 2, -10};
  const double exponents[] = {-3,      -2, -1, 0,  1,   2,   3,    0.5,  -0.5,
                              1.0 / 3, 37, 38, 39, 127, 129, -127, -129, -130};
  for (const double base : bases) {
    for (const double exponent : exponents) {
      const r6::Real6 a = R(base);
      const r6::Real6 b = R(exponent);
      SCOPED_TRACE(std::to_string(base) + " ^ " + std::to_string(exponent));
      const long double expected = std::pow(static_cast<long double>(r6::ToDouble(a)),
                                            static_cast<long double>(r6::ToDouble(b)));
      const EvalResult result = PowerOf(a, b);
      if (std::isnan(expected)) {
        EXPECT_EQ(result.fault, EvalFault::efNegativeBasePower);
      } else if (std::isinf(expected)) {
        EXPECT_EQ(result.fault, EvalFault::efDivisionByZero);
      } else if (std::fabs(expected) > kLargestReal6) {
        EXPECT_EQ(result.fault, EvalFault::efOverflow);
      } else if (std::fabs(expected) < kSmallestReal6) {
        ASSERT_EQ(result.fault, EvalFault::efNone);
        EXPECT_TRUE(result.value.IsZero());
        EXPECT_FALSE(result.value.negative) << "a zero has no sign";
      } else {
        ASSERT_EQ(result.fault, EvalFault::efNone);
        // EXP(b * LN(a)) carries the rounding of LN, of the product and of EXP, the product's
        // grown by |b * LN(a)|.
        const long double logarithm = std::fabs(std::log(std::fabs(expected)));
        const long double tolerance = (3 + 2 * logarithm) * 0x1p-40L * std::fabs(expected);
        const long double got = r6::ToDouble(result.value);
        EXPECT_LE(std::fabs(got - expected), tolerance)
            << "got " << got << ", expected " << expected;
        EXPECT_EQ(result.value.negative, expected < 0);
      }
    }
  }
}

// For a negative base and a whole exponent the value is that of the positive base to the bit,
// with the sign of an odd exponent: every byte but the sign bit agrees.
TEST(Power, AWholeExponentOfANegativeBaseHasThePositiveBasesBytes) {
  const double bases[] = {-2, -1, -0.5, -10, -3.7};
  const double exponents[] = {-3, -2, -1, 0, 1, 2, 3, 37, 38, -37, -127, 127, -129};
  for (const double base : bases) {
    for (const double exponent : exponents) {
      SCOPED_TRACE(std::to_string(base) + " ^ " + std::to_string(exponent));
      const EvalResult negative = PowerOf(R(base), R(exponent));
      const EvalResult positive = PowerOf(R(-base), R(exponent));
      ASSERT_EQ(negative.fault, positive.fault);
      if (positive.fault != EvalFault::efNone) continue;
      r6::Real6Bytes bytes = r6::ToBytes(negative.value);
      const bool odd = static_cast<long long>(exponent) % 2 != 0;
      EXPECT_EQ((bytes[5] & 0x80) != 0, odd && !positive.value.IsZero());
      bytes[5] &= 0x7F;
      EXPECT_EQ(bytes, r6::ToBytes(positive.value));
      EXPECT_EQ(positive.value, v(r6::Power(R(-base), R(exponent)))) << "EXP(b * LN(a))";
    }
  }
}

// Odd or even is read from the exponent's bits up to 2^40, beyond the 32-bit range too; every
// whole exponent from 2^40 on is even.
TEST(Power, TheParityOfTheExponentComesFromItsLowestIntegerBit) {
  struct ParityCase {
    double exponent;
    double value;  // of (-1) ^ exponent
  };
  const ParityCase cases[] = {
      {2147483647.0, -1},  {2147483649.0, -1}, {4294967297.0, -1}, {4294967296.0, 1},
      {0x1p39 + 1, -1},    {0x1p39 - 1, -1},   {0x1p39, 1},        {0x1p40 - 1, -1},
      {-(0x1p40 - 1), -1}, {0x1p40, 1},        {0x1p41, 1},        {0x1p100, 1},
      {-(0x1p39 + 3), -1}, {1e12 + 1, -1},     {1e12, 1},
  };
  for (const ParityCase& c : cases) {
    SCOPED_TRACE(c.exponent);
    const EvalResult result = PowerOf(R(-1), R(c.exponent));
    ASSERT_EQ(result.fault, EvalFault::efNone);
    EXPECT_EQ(r6::ToDouble(result.value), c.value);
  }
}

// A zero base: 0 for a positive exponent, 1 for 0, the division by zero for a negative one.
TEST(Power, AZeroBaseGivesZeroOneOrTheDivisionByZero) {
  struct ZeroCase {
    double exponent;
    EvalFault fault;
    double value;
  };
  const ZeroCase cases[] = {
      {2, EvalFault::efNone, 0},
      {0.5, EvalFault::efNone, 0},
      {1e-30, EvalFault::efNone, 0},
      {0, EvalFault::efNone, 1},
      {-1, EvalFault::efDivisionByZero, 0},
      {-0.5, EvalFault::efDivisionByZero, 0},
  };
  for (const ZeroCase& c : cases) {
    SCOPED_TRACE(c.exponent);
    const EvalResult result = PowerOf(R(0), R(c.exponent));
    ASSERT_EQ(result.fault, c.fault);
    if (c.fault == EvalFault::efNone) {
      EXPECT_EQ(r6::ToDouble(result.value), c.value);
      EXPECT_FALSE(result.value.negative);
    }
  }
}

// Polish forms that no accepted expression gives: an operator short of operands, or not
// exactly one value left, is reported, never read past the stack.
TEST(Evaluator, MalformedPolishFormIsAFault) {
  const auto op = [](OpCode code) { return MakeOperatorToken(code); };
  const Token one = MakeNumberToken(R(1));
  const Token x = MakeNameToken("X");
  struct BadCase {
    const char* name;
    std::vector<Token> tokens;
  };
  const BadCase cases[] = {
      {"empty", {}},
      {"unary first", {op(OpCode::opNegate), x, op(OpCode::opSin)}},
      {"binary short", {one, op(OpCode::opAdd)}},
      {"function alone", {op(OpCode::opSqrt)}},
      {"two values left", {one, x}},
      {"open parenthesis", {one, op(OpCode::opOpen)}},
      {"close parenthesis", {one, x, op(OpCode::opClose)}},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Formula formula;
    for (const Token& token : c.tokens) formula.polish.items[formula.polish.count++] = token;
    EXPECT_EQ(Evaluate(formula, R(1), R(2)).fault, EvalFault::efBadPolishForm);
  }
}

// Each operator and function after one value less than it takes, and then after enough: the
// shortage is a fault, the same step with its operands is not.
TEST(Evaluator, EveryOperatorShortOfOperandsIsAFault) {
  const Token one = MakeNumberToken(R(1));
  struct ArityCase {
    OpCode op;
    int operands;
  };
  const ArityCase cases[] = {
      {OpCode::opAdd, 2}, {OpCode::opSub, 2},    {OpCode::opMul, 2},  {OpCode::opDiv, 2},
      {OpCode::opPow, 2}, {OpCode::opNegate, 1}, {OpCode::opAbs, 1},  {OpCode::opArcTan, 1},
      {OpCode::opCos, 1}, {OpCode::opExp, 1},    {OpCode::opFrac, 1}, {OpCode::opInt, 1},
      {OpCode::opLn, 1},  {OpCode::opRound, 1},  {OpCode::opSqr, 1},  {OpCode::opSqrt, 1},
      {OpCode::opSin, 1}, {OpCode::opTrunc, 1},
  };
  for (const ArityCase& c : cases) {
    const Token token = MakeOperatorToken(c.op);
    SCOPED_TRACE(token.text.view());
    for (const int operands : {c.operands - 1, c.operands}) {
      Formula formula;
      for (int i = 0; i < operands; ++i) formula.polish.items[formula.polish.count++] = one;
      formula.polish.items[formula.polish.count++] = token;
      const EvalFault fault = Evaluate(formula, R(1), R(2)).fault;
      if (operands < c.operands) {
        EXPECT_EQ(fault, EvalFault::efBadPolishForm);
      } else {
        EXPECT_EQ(fault, EvalFault::efNone);
      }
    }
  }
}

// The evaluator adds nothing of its own: its value is bit for bit the value of the same steps
// taken with the Real6 operations, over many points and for every operator and function.
TEST(Evaluator, GivesTheValueOfTheRealSixStepsBitForBit) {
  using r6::Real6;
  using Steps = Real6 (*)(Real6, Real6);
  struct StepCase {
    const char* input;
    Steps steps;
  };
  const StepCase cases[] = {
      {"X*X*3-X/7+2*X-1",
       [](Real6 x, Real6) {
         const auto a = v(r6::Mul(v(r6::Mul(x, x)), R(3)));
         const auto b = v(r6::Sub(a, v(r6::Div(x, R(7)))));
         return v(r6::Sub(v(r6::Add(b, v(r6::Mul(R(2), x)))), R(1)));
       }},
      {"SIN(X)*EXP(-X/10)+SQRT(ABS(X))",
       [](Real6 x, Real6) {
         const auto e = v(r6::Exp(v(r6::Div(r6::Negate(x), R(10)))));
         return v(r6::Add(v(r6::Mul(v(r6::Sin(x)), e)), v(r6::Sqrt(r6::Abs(x)))));
       }},
      {"COS(Y)-ARCTAN(X)+LN(ABS(Y)+1)",
       [](Real6 x, Real6 y) {
         const auto c = v(r6::Sub(v(r6::Cos(y)), v(r6::ArcTan(x))));
         return v(r6::Add(c, v(r6::Ln(v(r6::Add(r6::Abs(y), R(1)))))));
       }},
      {"SQR(X)/(ABS(Y)+1)^0.5-FRAC(X)*INT(Y)+ROUND(X)-TRUNC(Y)",
       [](Real6 x, Real6 y) {
         const auto p = v(r6::Power(v(r6::Add(r6::Abs(y), R(1))), R(0.5)));
         const auto a = v(r6::Div(v(r6::Mul(x, x)), p));
         const auto b = v(r6::Sub(a, v(r6::Mul(r6::Frac(x), r6::Int(y)))));
         return v(r6::Sub(v(r6::Add(b, v(r6::Round(x)))), v(r6::Trunc(y))));
       }},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.input);
    const Formula formula = PolishOf(c.input);
    for (int i = 0; i < 400; ++i) {
      const Real6 x = R(-10 + i * 0.0503);
      const Real6 y = R(7.3 - i * 0.0371);
      const EvalResult result = Evaluate(formula, x, y);
      ASSERT_EQ(result.fault, EvalFault::efNone) << i;
      ASSERT_EQ(result.value, c.steps(x, y)) << i;
    }
  }
}

TEST(Evaluator, FaultTextsAreTheCalculatorsMessages) {
  struct TextCase {
    EvalFault fault;
    const char* text;
  };
  const TextCase cases[] = {
      {EvalFault::efDivisionByZero, "Nullával való osztás!"},
      {EvalFault::efOverflow, "Túl nagy szám, túlcsordulás!"},
      {EvalFault::efLogDomain, "Nem pozitív szám logaritmusa!"},
      {EvalFault::efSqrtDomain, "Negatív szám négyzetgyöke!"},
      {EvalFault::efIntRange, "Az egész érték nem fér el!"},
      {EvalFault::efNegativeBasePower, "Negatív szám nem egész kitevőjű hatványa!"},
      {EvalFault::efBadPolishForm, "Hibás lengyelforma!"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(testsupport::HungarianCp437Text(FaultText(c.fault)), c.text);
  }
  EXPECT_TRUE(FaultText(EvalFault::efNone).empty());
  // ő and ű as the code page's "ô" and "û".
  EXPECT_EQ(FaultText(EvalFault::efNegativeBasePower),
            con::Cp437<"Negatív szám nem egész kitevôjû hatványa!">);
}

}  // namespace
}  // namespace calc
