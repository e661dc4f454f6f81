// exprcalc --step at the terminal's size, in a pseudo-terminal: at 80x24 a stack deeper than its
// column shows its top and the count of the rest, as the goldens have it; at 120x40 the same stack
// stands whole in the taller column and the boxes reach the last column; each resize draws the
// step shown again at the new size, and back at 80x24 the screen is the one it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/headless.h"
#include "harness/pty.h"

namespace {

const std::string kRight = "\x1b[C";

// 1+(2+(3+(...(11+(12))...))): reading 12 (its 34th token) leaves 11 "+" and 11 "(" waiting.
std::string DeepExpression() {
  std::string text;
  for (int i = 1; i <= 11; ++i) text += std::to_string(i) + "+(";
  return text + "12" + std::string(11, ')');
}
constexpr int kDeepStep = 34;
constexpr int kDeepSteps = 46;
constexpr int kDeepStackSize = 22;

std::string PlaceText(int step) {
  return "Lengyelformára hozás: " + std::to_string(step) + "/" + std::to_string(kDeepSteps) +
         ". lépés";
}

// The stack's entry `i` from the top (0-based) at the deep step: "(" on top, then "+", and so on.
std::string DeepStackEntry(int i) {
  return i % 2 == 0 ? "(" : "+";
}

// The stack's column from row 6 down, each row's text inside its box (trailing blanks removed).
std::string StackRow(const e2e::PtySession& session, int row) {
  const std::string text = session.RowText(row);
  const std::string bar = "│";
  if (text.rfind(bar, 0) != 0) return "?" + text;
  std::string inside = text.substr(bar.size(), text.find(bar, bar.size()) - bar.size());
  inside.erase(inside.find_last_not_of(' ') + 1);
  return inside;
}

std::vector<std::string> Rows(const e2e::PtySession& session, int count) {
  std::vector<std::string> rows;
  for (int row = 1; row <= count; ++row) rows.push_back(session.RowText(row));
  return rows;
}

// Steps on to the deep step and waits until it is drawn whole, its place on `placeRow`.
void StepToTheDeepStep(e2e::PtySession& session, int placeRow) {
  ASSERT_TRUE(session.WaitForText(PlaceText(1), e2e::kWaitMs, placeRow)) << session.ScreenText();
  session.Send(e2e::RepeatedKeys(kRight, kDeepStep - 1));
  ASSERT_TRUE(session.WaitForText(PlaceText(kDeepStep), e2e::kWaitMs, placeRow))
      << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait());
}

// At 80x24: 15 entries from the top in rows 6..20, the count of the other 7 in row 21.
void ExpectTheShortColumn(const e2e::PtySession& session) {
  for (int i = 0; i < 15; ++i) EXPECT_EQ(StackRow(session, 6 + i), DeepStackEntry(i)) << i;
  EXPECT_EQ(StackRow(session, 21), "↓ még 7");
  EXPECT_EQ(session.RowText(22).rfind("└", 0), 0u) << session.RowText(22);
  EXPECT_NE(session.RowText(24).find("Esc:kilép"), std::string::npos) << session.RowText(24);
}

// At 120x40: the whole stack in rows 6..27, the boxes down to row 38 and out to column 120, the
// place on row 39, the keys on row 40.
void ExpectTheTallColumn(const e2e::PtySession& session) {
  for (int i = 0; i < kDeepStackSize; ++i)
    EXPECT_EQ(StackRow(session, 6 + i), DeepStackEntry(i)) << i;
  EXPECT_EQ(StackRow(session, 6 + kDeepStackSize), "") << "no count: nothing is left out";
  EXPECT_EQ(session.Cell(1, 38).text, "└");
  EXPECT_EQ(session.Cell(120, 1).text, "┐");
  EXPECT_EQ(session.Cell(120, 38).text, "┘");
  EXPECT_EQ(session.Cell(120, 5).text, "┐") << "the output's box spans the wider screen";
  // The output's box takes half of the 16 rows more: its bottom on row 17, the rule's box below.
  EXPECT_EQ(session.Cell(21, 17).text, "└") << session.ScreenText();
  EXPECT_EQ(session.RowText(18).find("┌─ Szabály"), session.RowText(17).find("└"));
  EXPECT_NE(session.RowText(40).find("Esc:kilép"), std::string::npos) << session.ScreenText();
}

TEST(ExprcalcStepSizePty, AtEightyByTwentyFourADeepStackShowsItsTopAndTheCountOfTheRest) {
  e2e::TempDir dir;
  e2e::PtySession session(EXPRCALC_BIN, {"--step", DeepExpression()}, dir.path(), 80, 24);
  StepToTheDeepStep(session, 23);
  ExpectTheShortColumn(session);
  session.Send("\x1b");
  EXPECT_EQ(session.WaitExit(), 0);
}

TEST(ExprcalcStepSizePty, ALargerTerminalShowsTheWholeStackAndWiderBoxes) {
  e2e::TempDir dir;
  e2e::PtySession session(EXPRCALC_BIN, {"--step", DeepExpression()}, dir.path(), 120, 40);
  StepToTheDeepStep(session, 39);
  ExpectTheTallColumn(session);
  EXPECT_EQ(session.Cursor().second, 40) << "the cursor rests on the key row";
  session.Send(kRight);
  EXPECT_TRUE(session.WaitForText(PlaceText(kDeepStep + 1), e2e::kWaitMs, 39))
      << session.ScreenText();
  session.Send("\x1b");
  EXPECT_EQ(session.WaitExit(), 0);
  EXPECT_TRUE(session.ModesAsAtStart());
}

TEST(ExprcalcStepSizePty, EachResizeDrawsTheStepAgainAtTheNewSize) {
  e2e::TempDir dir;
  e2e::PtySession session(EXPRCALC_BIN, {"--step", DeepExpression()}, dir.path(), 80, 24);
  StepToTheDeepStep(session, 23);
  const std::vector<std::string> before = Rows(session, 24);

  session.Resize(120, 40);
  ASSERT_TRUE(session.WaitForText(PlaceText(kDeepStep), e2e::kWaitMs, 39)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait());
  ExpectTheTallColumn(session);

  session.Resize(80, 24);
  ASSERT_TRUE(session.WaitForText(PlaceText(kDeepStep), e2e::kWaitMs, 23)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait());
  EXPECT_EQ(Rows(session, 24), before) << session.ScreenText();

  // The keys go on from the same step.
  session.Send(kRight);
  EXPECT_TRUE(session.WaitForText(PlaceText(kDeepStep + 1), e2e::kWaitMs, 23))
      << session.ScreenText();
  session.Send("\x1b");
  EXPECT_EQ(session.WaitExit(), 0);
}

}  // namespace
