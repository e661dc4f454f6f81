// The conversion to Polish form: priorities, left-to-right order of equal priorities, the
// parentheses, and the prefix operators (unary minus, functions), which wait for their operand.
#include <gtest/gtest.h>

#include "exprcalc/convert.h"
#include "exprcalc/pass.h"
#include "logic_test_support.h"

namespace calc {
namespace {

using testing::PolishOf;
using testing::ScanAccepted;
using testing::TokensText;

struct PolishCase {
  const char* input;
  const char* polish;
};

TEST(Conversion, GivesThePolishFormByPriorities) {
  const PolishCase cases[] = {
      {"5", "5"},
      {"A+B*C", "A B C * +"},
      {"(A+B)*C", "A B + C *"},
      {"((X))", "X"},
      {"A-B-C", "A B - C -"},
      {"A/B*C", "A B / C *"},
      {"2^3^2", "2 3 ^ 2 ^"},
      {"-X", "X ~"},
      {"-2^2", "2 ~ 2 ^"},
      {"2^-3", "2 3 ~ ^"},
      {"-(-3)", "3 ~ ~"},
      {"SIN(X+1)", "X 1 + SIN"},
      {"SIN(X)*2", "X SIN 2 *"},
      {"A*(B+C)/D-E^F", "A B C + * D / E F ^ -"},
      {"X*X*3-X/7+2*X-1", "X X * 3 * X 7 / - 2 X * + 1 -"},
      {"SIN(X)*EXP(-X/10)+SQRT(ABS(X))", "X SIN X ~ 10 / EXP * X ABS SQRT +"},
      {"A-(B-C)", "A B C - -"},
      {"A^B*C^D", "A B ^ C D ^ *"},
      {"2*3^2", "2 3 2 ^ *"},
      {"A/B^C", "A B C ^ /"},
  };
  for (const PolishCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(TokensText(BuildPolishForm(ScanAccepted(c.input))), c.polish);
  }
}

// A unary minus or a function name is pushed without popping what waits below it, so the
// operator always follows its operand.
TEST(Conversion, PrefixOperatorsFollowTheirOperand) {
  const PolishCase cases[] = {
      {"-SIN(X)", "X SIN ~"},
      {"2*-SIN(X)", "2 X SIN ~ *"},
      {"1+-SIN(X)", "1 X SIN ~ +"},
      {"2^-SIN(X)", "2 X SIN ~ ^"},
      {"-SQRT(-ABS(X))", "X ABS ~ SQRT ~"},
      {"SIN(COS(X))", "X COS SIN"},
      {"-X^2", "X ~ 2 ^"},
      {"X^-2^2", "X 2 ~ ^ 2 ^"},
      {"EXP(-X)*2", "X ~ EXP 2 *"},
  };
  for (const PolishCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(TokensText(BuildPolishForm(ScanAccepted(c.input))), c.polish);
  }
}

TEST(Conversion, DropsOnlyTheParenthesesAndKeepsTokensUnchanged) {
  const char* inputs[] = {"((1+X)*(Y-2))", "SIN((X))", "-(-(-(1)))", "A*(B+(C*(D+E)))"};
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    const TokenList tokens = ScanAccepted(input);
    std::size_t parens = 0;
    for (std::size_t i = 0; i < tokens.count; ++i) {
      if (tokens.items[i].kind == TokenKind::tkParen) ++parens;
    }
    const TokenList polish = BuildPolishForm(tokens);
    EXPECT_EQ(polish.count, tokens.count - parens);
    for (std::size_t i = 0; i < polish.count; ++i) {
      EXPECT_NE(polish.items[i].kind, TokenKind::tkParen);
    }
  }
}

TEST(Conversion, NeverOverrunsOnAListTheCheckerWouldReject) {
  // Unmatched parentheses and a full list: the stack stops at its bottom marker.
  TokenList tokens;
  tokens.items[0] = MakeOperatorToken(OpCode::opClose);
  tokens.items[1] = MakeNameToken("X");
  tokens.items[2] = MakeOperatorToken(OpCode::opOpen);
  tokens.count = 3;
  EXPECT_EQ(TokensText(BuildPolishForm(tokens)), "X");

  for (std::size_t i = 0; i < kMaxTokens; ++i) {
    tokens.items[i] = MakeOperatorToken(i % 2 ? OpCode::opNegate : OpCode::opAdd);
  }
  tokens.count = kMaxTokens;
  EXPECT_EQ(BuildPolishForm(tokens).count, kMaxTokens);
}

TEST(Conversion, WithoutParametersAsksNothing) {
  // No console is started: a dialogue here would fail.
  Formula formula = PolishOf("X*Y+SIN(X)");
  SetParameterValues(formula);
  EXPECT_EQ(TokensText(formula.polish), "X Y * X SIN +");
  EXPECT_EQ(formula.vars.nameCount, 2);
  EXPECT_EQ(formula.vars.independentCount, 2);
}

}  // namespace
}  // namespace calc
