// The token listing and the Polish-form listing, read from the inner window.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/page_text.h"
#include "console/testing.h"
#include "exprcalc/frame.h"
#include "exprcalc/listing.h"
#include "exprcalc/names.h"
#include "exprcalc/scanner.h"
#include "tests/exprcalc/ui_support.h"

namespace calc {
namespace {

using uitest::FormulaOf;
using uitest::InnerRow;
using uitest::Row;

// The expected rule as UTF-8, where the line character takes several bytes, so it is appended as a
// string and not repeated as a single char.
std::string Rule() {
  std::string rule = " ";
  for (int i = 0; i < 76; ++i) rule += "─";
  return rule;
}

// Runs the scanner alone, so the tokens keep their typed order and their parentheses.
TokenList TokensOf(std::string_view text) {
  TokenList tokens;
  ErrorCode code{};
  EXPECT_TRUE(ScanExpression(text, tokens, code)) << text;
  return tokens;
}

TEST(Listing, TheRuleLineIsABlankAnd76Lines) {
  // RuleLine returns code page 437 bytes, one for each column, so here a repeated char is enough.
  EXPECT_EQ(RuleLine(), " " + std::string(76, con::Cp437Char<"─">));
}

TEST(ListTokens, ShowsTheCountAndEveryTokenFollowedByABlank) {
  struct Case {
    const char* text;
    int count;
    // Compared together with its last blank, because each token, the final one too, is followed by
    // one.
    std::string line;  // with its trailing blank
  };
  // Numbers are shown with two decimals in at least five columns: 2 has a blank in front, 1234.5
  // fills more and has none, and .001 shows as 0.00. In "~  3.00" one blank follows the sign and
  // the other belongs to the number. The long name is cut to six letters.
  const Case cases[] = {
      {"2+sin(x)", 6, " 2.00 + SIN ( X ) "},
      {"5", 1, " 5.00 "},
      {"-X", 2, "~ X "},
      {"2*-3", 4, " 2.00 * ~  3.00 "},
      {"1234.5+.001", 3, "1234.50 +  0.00 "},
      {"PI*alphabeta", 3, " 3.14 * ALPHAB "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    con::StartInProcess(con::CodePage::cp437, "");
    DrawFrame(FrameTitle::Text());
    ListTokens(TokensOf(c.text));
    EXPECT_EQ(InnerRow(2), "");
    EXPECT_EQ(InnerRow(3), Rule());
    EXPECT_EQ(InnerRow(4),
              "     A tagokra szedett kifejezés " + std::to_string(c.count) + " elembôl áll.");
    // Uses the raw row from index 1, behind the border, since a trimmed row would lose the
    // trailing blank.
    EXPECT_EQ(con::RowText(5).substr(1, c.line.size()), c.line);
    EXPECT_EQ(InnerRow(6), "");
    EXPECT_EQ(InnerRow(7), "");
    EXPECT_EQ(con::CursorRow(), 6) << "an empty line after the token line";
    EXPECT_EQ(con::CursorColumn(), 1);
  }
}

TEST(ListTokens, ALongTokenLineWrapsInsideTheFrame) {
  std::string text = "1";
  for (int i = 0; i < 20; ++i) text += "+1";  // 41 tokens, 20 * "+ " + 21 * " 1.00 " = 166 columns
  con::StartInProcess(con::CodePage::cp437, "");
  DrawFrame(FrameTitle::Text());
  ListTokens(TokensOf(text));
  std::string line;
  for (int i = 0; i < 20; ++i) line += " 1.00 + ";
  line += " 1.00 ";
  // Joins the 78 columns of rows 5 and 6 and the last 10 of row 7, 166 in all. Row 5 ends after
  // the tenth number, so row 6 begins with the plus sign.
  EXPECT_EQ(
      con::RowText(5).substr(1, 78) + con::RowText(6).substr(1, 78) + con::RowText(7).substr(1, 10),
      line);
  EXPECT_EQ(Row(5).substr(0, 3), "║");
  // The right border is the row's last character, three bytes in UTF-8; it must survive the
  // wrapping.
  EXPECT_EQ(Row(6).substr(Row(6).size() - 3), "║");
}

TEST(ListPolishForm, ShowsTheCountTheTokensAndTheVariables) {
  struct Case {
    const char* text;
    int count;
    // Operands come before their operator and parentheses are gone, so (1+2)*.001 counts five
    // tokens, not seven.
    std::string line;
    // The closing sentence depends on how many of X and Y occur; with neither, it says that there
    // is no independent variable.
    std::string variables;
  };
  const Case cases[] = {
      {"5", 1, " 5.00 ", " A kifejezésben nincs független változó."},
      {"X*Y", 3, "X Y * ", " A függvény 2 változós fv."},
      {"SIN(Y)", 2, "Y SIN ", " A függvény 1 változós fv."},
      {"-X", 2, "X ~ ", " A függvény 1 változós fv."},
      {"2*-SIN(X)", 5, " 2.00 X SIN ~ * ", " A függvény 1 változós fv."},
      {"1+-SIN(X)", 5, " 1.00 X SIN ~ + ", " A függvény 1 változós fv."},
      {"(1+2)*.001", 5, " 1.00  2.00 +  0.00 * ", " A kifejezésben nincs független változó."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    con::StartInProcess(con::CodePage::cp437, "");
    DrawFrame(FrameTitle::Text());
    ListPolishForm(FormulaOf(c.text));
    EXPECT_EQ(InnerRow(2), "");
    EXPECT_EQ(InnerRow(3), Rule());
    EXPECT_EQ(InnerRow(4), "     A lengyelformára hozott kifejezés : " + std::to_string(c.count) +
                               " tagból áll.");
    EXPECT_EQ(InnerRow(5), "");
    // One column more than the expected line is read, to show that nothing follows the last
    // token's blank.
    EXPECT_EQ(con::RowText(6).substr(1, c.line.size() + 1), c.line + " ");
    EXPECT_EQ(InnerRow(7), c.variables);
    EXPECT_EQ(InnerRow(8), Rule());
    EXPECT_EQ(con::CursorRow(), 8);
  }
}

TEST(ListPolishForm, ShowsSubstitutedParametersWithTheirSign) {
  Formula formula = FormulaOf("A*X+B");
  // Names are entered in order of first occurrence, A, X, B, so the parameters are entries 0 and
  // 2, and entry 1 is the variable X.
  formula.vars.entries[0].value = r6::FromInteger(2);
  formula.vars.entries[2].value = r6::FromInteger(-1);
  // Must follow the assignments above, as it puts the entries' values into the Polish form in
  // place of the names.
  SubstituteParameters(formula);
  con::StartInProcess(con::CodePage::cp437, "");
  DrawFrame(FrameTitle::Text());
  ListPolishForm(formula);
  // The minus takes the column where a positive number of this length has its leading blank, so
  // 2.00 and -1.00 are equally wide.
  EXPECT_EQ(con::RowText(6).substr(1, 19), " 2.00 X * -1.00 +  ");
}

}  // namespace
}  // namespace calc
