// The scanner: how a blank-free text is cut into tokens, the constants, the unary minus, the
// random generator and the capacity of the list.
#include <gtest/gtest.h>

#include <string>

#include "exprcalc/random.h"
#include "exprcalc/scanner.h"
#include "logic_test_support.h"

namespace calc {
namespace {

using testing::KindsText;
using testing::ScanAccepted;
using testing::TokensText;

struct CutCase {
  const char* input;
  const char* tokens;  // as TokensText gives them
  const char* kinds;   // as KindsText gives them
};

TEST(Scanner, CutsTextIntoTokensOfTheRightKind) {
  const CutCase cases[] = {
      {"sin(x)", "SIN ( X )", "OPMP"},
      {"-X", "~ X", "OM"},
      {"2*-3", "2 * ~ 3", "NOON"},
      {"(-1)", "( ~ 1 )", "PONP"},
      {"(1)-2", "( 1 ) - 2", "PNPON"},
      {"PIX", "PIX", "M"},
      {"ALPHABETA", "ALPHAB", "M"},
      {"alphabetagamma+alphabet", "ALPHAB + ALPHAB", "MOM"},
      {".5", "0.5", "N"},
      {"x^-y", "X ^ ~ Y", "MOOM"},
      {"-(-3)", "~ ( ~ 3 )", "OPONP"},
      {"arctan(1)*trunc(2)", "ARCTAN ( 1 ) * TRUNC ( 2 )", "OPNPOOPNP"},
      {"Exp(ln(sqr(sqrt(abs(1)))))", "EXP ( LN ( SQR ( SQRT ( ABS ( 1 ) ) ) ) )",
       "OPOPOPOPOPNPPPPP"},
      {"frac(1)+int(1)+round(1)+cos(1)", "FRAC ( 1 ) + INT ( 1 ) + ROUND ( 1 ) + COS ( 1 )",
       "OPNPOOPNPOOPNPOOPNP"},
      {"X-1", "X - 1", "MON"},
      {"SQRTX", "SQRTX", "M"},
      {"1234567.25", "1234567.25", "N"},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.input);
    const TokenList tokens = ScanAccepted(c.input);
    EXPECT_EQ(TokensText(tokens), c.tokens);
    EXPECT_EQ(KindsText(tokens), c.kinds);
  }
}

TEST(Scanner, UnaryMinusFollowsOnlyStartOperatorFunctionOrOpen) {
  // The minus after a number, a name or a close is a subtraction; "~" everywhere else.
  EXPECT_EQ(TokensText(ScanAccepted("-1-X-(2)-3")), "~ 1 - X - ( 2 ) - 3");
  EXPECT_EQ(TokensText(ScanAccepted("2/-X")), "2 / ~ X");
  EXPECT_EQ(TokensText(ScanAccepted("2^-(1)")), "2 ^ ~ ( 1 )");
}

// A constant enters the list through its 17-character text: its value is that text read back.
TEST(Scanner, ConstantsAreHeldToElevenDigits) {
  struct ConstantCase {
    const char* input;
    const char* text;
  };
  const ConstantCase cases[] = {
      {"PI", " 3.1415926536E+00"}, {"pi", " 3.1415926536E+00"}, {"Pi", " 3.1415926536E+00"},
      {"EE", " 2.7182818285E+00"}, {"ee", " 2.7182818285E+00"},
  };
  for (const ConstantCase& c : cases) {
    SCOPED_TRACE(c.input);
    const TokenList tokens = ScanAccepted(c.input);
    ASSERT_EQ(tokens.count, 1);
    EXPECT_EQ(tokens.items[0].kind, TokenKind::tkNumber);
    const r6::ParseResult expected = r6::ParseNumber(c.text);
    ASSERT_TRUE(expected.ok);
    EXPECT_EQ(tokens.items[0].value, expected.value);
  }
  EXPECT_EQ(r6::FormatScientific(r6::Pi(), 17), " 3.1415926536E+00");
  EXPECT_EQ(r6::FormatScientific(r6::E(), 17), " 2.7182818285E+00");
  // Not exactly pi: held to 11 digits, the token is a little above the Real6 nearest pi.
  EXPECT_NE(ScanAccepted("PI").items[0].value, r6::Pi());
}

TEST(Scanner, ConstantWordsCountOnlyAsWholeLetterRuns) {
  EXPECT_EQ(KindsText(ScanAccepted("PIE+EEX+RANDOMS")), "MOMOM");
  EXPECT_EQ(KindsText(ScanAccepted("2*PI")), "NON");
}

TEST(Scanner, EveryRandomDrawsTheNextValueOfTheGenerator) {
  SeedRandom(12345);
  const r6::Real6 first = NextRandom();
  const r6::Real6 second = NextRandom();
  const r6::Real6 third = NextRandom();

  SeedRandom(12345);
  const TokenList tokens = ScanAccepted("RANDOM+random-Random");
  ASSERT_EQ(tokens.count, 5);
  const r6::Real6 drawn[] = {first, second, third};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const r6::ParseResult expected = r6::ParseNumber(r6::FormatScientific(drawn[i], 17));
    EXPECT_EQ(tokens.items[2 * i].kind, TokenKind::tkNumber);
    EXPECT_EQ(tokens.items[2 * i].value, expected.value);
  }
  EXPECT_NE(tokens.items[0].value, tokens.items[2].value);
}

TEST(Random, FollowsTheLinearCongruentialSequenceExactly) {
  // seed := seed * 134775813 + 1 mod 2^32; value seed / 2^32.
  struct RandomCase {
    std::uint32_t seed;
    double next;
  };
  const RandomCase cases[] = {
      {0, 1.0 / 4294967296.0},
      {1, 134775814.0 / 4294967296.0},
      {0xFFFFFFFFu, 4160191484.0 / 4294967296.0},  // (2^32-1)*134775813+1 mod 2^32
      {0x26B05733u, 0.0},                          // the seed whose successor is 0
  };
  for (const RandomCase& c : cases) {
    SCOPED_TRACE(c.seed);
    SeedRandom(c.seed);
    EXPECT_EQ(r6::ToDouble(NextRandom()), c.next);
  }
  // The sequence goes on from the last draw.
  SeedRandom(1);
  (void)NextRandom();
  EXPECT_EQ(r6::ToDouble(NextRandom()),
            ((134775814ull * 134775813ull + 1) % 4294967296ull) / 4294967296.0);
}

TEST(Random, SeedIsMadeFromTheTimeOfDay) {
  // High 16 bits seconds*256 + hundredths, low 16 bits hours*256 + minutes.
  EXPECT_EQ(SeedFromTime(0, 0, 0, 0), 0u);
  EXPECT_EQ(SeedFromTime(12, 34, 56, 78), (56u * 256 + 78) << 16 | (12u * 256 + 34));
  EXPECT_EQ(SeedFromTime(23, 59, 59, 99), (59u * 256 + 99) << 16 | (23u * 256 + 59));
}

TEST(Random, TheStartUpSeedIsTheTimeOfDayOfItsClockReading) {
  // Readings on either side of a second, a minute and a day; the first draw makes the seed.
  const con::ClockReading readings[] = {
      {0, 0}, {86399, 999999}, {1766570400, 123456}, {1766570459, 990000}};
  for (const con::ClockReading& reading : readings) {
    SCOPED_TRACE(reading.seconds);
    const con::TimeOfDay time = con::TimeOfDayAt(reading);
    SeedRandom(SeedFromTime(time.hours, time.minutes, time.seconds, time.hundredths));
    const r6::Real6 first = NextRandom();
    const r6::Real6 second = NextRandom();
    SeedRandom(7);
    SeedRandomFromClock(reading);
    EXPECT_EQ(r6::ToDouble(NextRandom()), r6::ToDouble(first));
    EXPECT_EQ(r6::ToDouble(NextRandom()), r6::ToDouble(second)) << "seeded only once";
  }
  // A seed given after the reading replaces it.
  SeedRandomFromClock({86399, 999999});
  SeedRandom(0);
  EXPECT_EQ(r6::ToDouble(NextRandom()), 1.0 / 4294967296.0);
}

// head, then `count` times `c`, then tail.
std::string RepeatedText(std::string_view head, std::size_t count, char c,
                         std::string_view tail = {}) {
  std::string text(head);
  text.append(count, c);
  text.append(tail);
  return text;
}

TEST(Scanner, NumberBeyondTheLargestReal6IsAMalformedNumber) {
  struct RangeCase {
    std::string input;
    bool accepted;
  };
  const RangeCase cases[] = {
      {RepeatedText("1", 38, '0'), true},       // 1e38 is below about 1.7e38
      {RepeatedText("1", 39, '0'), false},      // 1e39 is not
      {RepeatedText(".", 38, '9'), true},       // the digits as one whole number: 99..9 (38)
      {RepeatedText(".", 39, '9'), false},      // small value, but 39 nines exceed the range
      {RepeatedText(".", 60, '0', "1"), true},  // far below the smallest Real6: 0
      {RepeatedText("2*", 50, '9'), false},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.input);
    TokenList tokens;
    ErrorCode code{};
    EXPECT_EQ(ScanExpression(c.input, tokens, code), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(code, ErrorCode::ecMalformedNumber);
    }
  }
  EXPECT_TRUE(ScanAccepted(RepeatedText(".", 60, '0', "1")).items[0].value.IsZero());
}

TEST(Scanner, FaultKeepsTheTokensAcceptedBeforeIt) {
  TokenList tokens;
  ErrorCode code{};
  EXPECT_FALSE(ScanExpression("2,5", tokens, code));
  EXPECT_EQ(code, ErrorCode::ecForbiddenCharacter);
  EXPECT_EQ(TokensText(tokens), "2");

  EXPECT_FALSE(ScanExpression("", tokens, code));
  EXPECT_EQ(code, ErrorCode::ecEmptyExpression);
  EXPECT_EQ(tokens.count, 0);
}

TEST(Scanner, NeverWritesPastTheTokenList) {
  // 1+1+...: a text of n ones has 2n-1 tokens. 64 ones give 127 tokens, 65 give 129.
  auto sum = [](int ones) {
    std::string text = "1";
    for (int i = 1; i < ones; ++i) text += "+1";
    return text;
  };
  TokenList tokens;
  ErrorCode code{};
  EXPECT_TRUE(ScanExpression(sum(64), tokens, code));
  EXPECT_EQ(tokens.count, 127);
  EXPECT_TRUE(ScanExpression(sum(64).insert(0, 1, '-'), tokens, code));  // exactly kMaxTokens
  EXPECT_EQ(tokens.count, kMaxTokens);

  for (const int ones : {65, 100, 1000}) {
    SCOPED_TRACE(ones);
    EXPECT_FALSE(ScanExpression(sum(ones), tokens, code));
    EXPECT_EQ(code, kTooManyTokensErrorCode);
    EXPECT_EQ(tokens.count, kMaxTokens);
  }
}

TEST(Scanner, TokensCarryTheirOpCodes) {
  const TokenList tokens = ScanAccepted("X*-Y+SIN(2)");
  const OpCode expected[] = {OpCode::opVarX, OpCode::opMul,    OpCode::opNegate,
                             OpCode::opVarY, OpCode::opAdd,    OpCode::opSin,
                             OpCode::opOpen, OpCode::opNumber, OpCode::opClose};
  ASSERT_EQ(tokens.count, std::size(expected));
  for (std::size_t i = 0; i < tokens.count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tokens.items[i].op, expected[i]);
  }
}

}  // namespace
}  // namespace calc
