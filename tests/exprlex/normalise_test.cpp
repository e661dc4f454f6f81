// Normalising a typed expression: upper-casing, the symbol passes in table order, the blanks.
#include <gtest/gtest.h>

#include <string>

#include "console/page_text.h"
#include "exprlex/normalise.h"

namespace {

using exprlex::NormaliseExpression;

TEST(Normalise, TypedLinesGiveTheirNormalForm) {
  struct Case {
    const char* name;
    std::string typed;
    std::string normalised;
  };
  const Case cases[] = {
      {"upper-casing and blanks", "sin(x)+2*pi", "SIN ( X ) + 2 * PI"},
      {"a symbol inside a word", "SPIN", "S PI N"},
      {"a function inside a word", "ASIN(X)", "A SIN ( X )"},
      {"SIN before COS", "COSIN", "CO SIN"},
      {"TG before SQRT", "SQRTG", "SQR TG"},
      {"no SQRT left after COS", "COSQRT", "COS QRT"},
      {"every occurrence in a pass", "PIPI", "PI PI"},
      {"each character symbol alone", "2**3", "2 * * 3"},
      {"the minus of an exponent", "1e-5", "1E - 5"},
      {"a leading minus", "-x", "- X"},
      {"the point is no symbol", "3.14", "3.14"},
      {"nor is the comma", "X,Y", "X,Y"},
      {"blanks typed between pieces", "  a  +   b ", "A + B"},
      {"empty line", "", ""},
      {"blanks only", "     ", ""},
      {"a tab is no blank", "a\tb", "A\tB"},
      {"tabs stay around a symbol", "\t+\t", "\t + \t"},
      {"lower-case accented letters stay", std::string(con::Cp852<"áéxü">),
       std::string(con::Cp852<"áéXü">)},
      {"parentheses and all operators", "(a^b)/c-d", "( A ^ B ) / C - D"},
      {"sqrt whole", "sqrt(tg(x))", "SQRT ( TG ( X ) )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NormaliseExpression(c.typed), c.normalised);
  }
}

TEST(Normalise, AlwaysStaysWithinTheTextLimit) {
  // 255 plus signs: the "+" pass would make 765 bytes and keeps the first 255, that is 85 times
  // " + "; the clean-up then leaves 85 signs.
  const std::string pluses(255, '+');
  std::string expected;
  for (int i = 0; i < 85; ++i) expected += i == 0 ? "+" : " +";
  EXPECT_EQ(NormaliseExpression(pluses), expected);

  // A longer line is cut to 255 before anything else.
  EXPECT_EQ(NormaliseExpression(std::string(300, 'x')), std::string(255, 'X'));
}

TEST(Normalise, ACutPassLeavesLaterPassesOnlyTheCutText) {
  // 84 "(" become " ( " each: 252 bytes, and of "XSIN" only "XSI" fits; the "SIN" pass then
  // finds nothing.
  const std::string typed = std::string(84, '(') + "XSIN";
  const std::string normalised = NormaliseExpression(typed);
  std::string expected;
  for (int i = 0; i < 84; ++i) expected += "( ";
  expected += "XSI";
  EXPECT_EQ(normalised, expected);
}

TEST(Normalise, EachPassSetsEveryOccurrenceApart) {
  EXPECT_EQ(exprlex::SetSymbolApart("PIPI", "PI"), " PI  PI ");
  EXPECT_EQ(exprlex::SetSymbolApart("X", "PI"), "X");
  EXPECT_EQ(exprlex::CleanBlanks("  A   B  "), "A B");
  EXPECT_EQ(exprlex::UpperCase(con::Cp852<"azéZ{}">), con::Cp852<"AZéZ{}">);
}

}  // namespace
