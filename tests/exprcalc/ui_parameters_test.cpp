// The parameter dialogue: the count, the prompts, the typed values, and a value that does not
// convert asked again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "exprcalc/evaluate.h"
#include "exprcalc/frame.h"
#include "exprcalc/parameters.h"
#include "exprcalc/pass.h"
#include "tests/exprcalc/ui_support.h"

namespace calc {
namespace {

using uitest::FormulaOf;
using uitest::InnerRow;

// The inner rows from the second on, until the first of `count`.
std::vector<std::string> Rows(int count) {
  // Reads screen rows 2 to count + 1, so Rows(7) covers rows 2 to 8.
  std::vector<std::string> rows;
  for (int row = 2; row < 2 + count; ++row) rows.push_back(InnerRow(row));
  return rows;
}

TEST(AskParameterValues, AsksEachParameterOnceInOrderOfFirstOccurrence) {
  struct Case {
    const char* text;
    std::string keys;
    std::vector<std::string> rows;
    // One value for each name, variables included: A*X+B has 2, 0, -1, where the 0 only keeps X's
    // place.
    std::vector<double> values;  // per entry; NaN-free: 0 for X and Y
  };
  // In the second case B occurs twice but is asked once. Its line is echoed whole, though only 1.5
  // is used. The empty line typed for A brings no new prompt, so the 3 appears at the start of the
  // next row.
  const Case cases[] = {
      {"A*X+B",
       "2\r-1\r",
       {"A beírt kifejezésben 2 db paraméter van.", "     Kérem ezek értékét:", "          A:=2",
        "          B:=-1"},
       {2, 0, -1}},
      {"B+A+B",
       " 1.5 and words \r\r 3\r",
       {"A beírt kifejezésben 2 db paraméter van.",
        "     Kérem ezek értékét:", "          B:= 1.5 and words", "          A:=", " 3"},
       {1.5, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    con::StartInProcess(con::CodePage::cp437, c.keys);
    DrawFrame(FrameTitle::Text());
    Formula formula = FormulaOf(c.text);
    AskParameterValues(formula.vars);
    EXPECT_EQ(Rows(static_cast<int>(c.rows.size())), c.rows);
    // Stops on a different number of names, because the loop indexes the entries by the expected
    // values.
    ASSERT_EQ(formula.vars.nameCount, c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      const std::string_view name = formula.vars.entries[i].name.view();
      // X and Y are the function's variables and get no prompt, so their entries are not compared.
      if (name != "X" && name != "Y") {
        EXPECT_EQ(r6::ToDouble(formula.vars.entries[i].value), c.values[i]) << name;
      }
    }
  }
}

TEST(AskParameterValues, AValueThatDoesNotConvertIsAskedAgainOnANewLine) {
  con::StartInProcess(con::CodePage::cp437, "abc\r1.2.3\r\r7\r");
  DrawFrame(FrameTitle::Text());
  Formula formula = FormulaOf("K+1");
  AskParameterValues(formula.vars);
  // abc and 1.2.3 do not convert, and each brings the prompt again. An empty line is no refusal:
  // the reader just waits on the next row, where 7 stands without a prompt.
  const std::vector<std::string> expected = {
      "A beírt kifejezésben 1 db paraméter van.",
      "     Kérem ezek értékét:",
      "          K:=abc",
      "          K:=1.2.3",
      "          K:=",
      "7",
      "",
  };
  EXPECT_EQ(Rows(7), expected);
  EXPECT_EQ(r6::ToDouble(formula.vars.entries[0].value), 7.0);
}

TEST(ParameterDialogue, PutsTheTypedValuesIntoThePolishForm) {
  con::StartInProcess(con::CodePage::cp437, "2\r-1\r");
  DrawFrame(FrameTitle::Text());
  Formula formula = FormulaOf("A*X+B");
  // Asks for the values and also puts them into the formula, where AskParameterValues above fills
  // only the table of names.
  SetParameterValues(formula);
  // With A = 2, B = -1 and x = 5 the result is 2 * 5 - 1 = 9.
  const EvalResult result = Evaluate(formula, r6::FromInteger(5), r6::Real6{});
  EXPECT_EQ(result.fault, EvalFault::efNone);
  EXPECT_EQ(r6::ToDouble(result.value), 9.0);
  // Only X counts as independent; the parameters A and B do not.
  EXPECT_EQ(formula.vars.independentCount, 1);
}

}  // namespace
}  // namespace calc
