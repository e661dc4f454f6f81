// exprcalc in a pseudo-terminal: the frame, the colours of the title, the status and key-wait
// lines, the inner window scrolling under a long tabulation, and the terminal after the end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/headless.h"
#include "harness/pty.h"

namespace {

// Runs exprcalc in a pseudo-terminal and compares cells, whole rows and the raw bytes it sent with
// what is expected. The fixture starts the program as one of its members and SetUp waits for the
// first prompt, so a test body can type at once. After sending keys a test waits for their effect
// before it reads the screen, which could otherwise be half drawn.
const std::string kSide = "║";
const std::string kKeyWait = "Nyomjon meg egy billentyût!";
const char kLeaveAlternateScreen[] = "\x1b[?1049l";

// Starts exprcalc in a directory of its own and waits for the prompt of the first pass.
class ExprcalcPty : public ::testing::Test {
 protected:
  // Columns come before rows: (8, 4) is the cell after the left side and the six characters of
  // "----> " on row 4. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(session_.WaitForText("vege : Progam vége", e2e::kWaitMs, 25))
        << session_.ScreenText();
    ASSERT_TRUE(session_.WaitForCursor(8, 4)) << session_.ScreenText();
    ASSERT_TRUE(session_.WaitForKeyWait()) << session_.ScreenText();
  }

  // The frame is whole: corners, borders and both sides of every inner row.
  void ExpectFrame() {
    EXPECT_EQ(session_.Cell(1, 1).text, "╔");
    EXPECT_EQ(session_.Cell(80, 1).text, "╗");
    EXPECT_EQ(session_.Cell(1, 24).text, "╚");
    EXPECT_EQ(session_.Cell(80, 24).text, "╝");
    EXPECT_EQ(session_.Cell(40, 24).text, "═");
    EXPECT_NE(session_.RowText(1).find(" Lengyelformára hozás "), std::string::npos);
    for (int row = 2; row <= 23; ++row) {
      EXPECT_EQ(session_.Cell(1, row).text, kSide) << "row " << row;
      EXPECT_EQ(session_.Cell(80, row).text, kSide) << "row " << row;
    }
  }

  // Call it only after the program has ended. It looks from the last leave sequence on, so
  // entering the alternate screen earlier does no harm, while entering it later fails.
  void ExpectRestored() {
    const std::string& out = session_.Output();
    const std::size_t leave = out.rfind(kLeaveAlternateScreen);
    ASSERT_NE(leave, std::string::npos);
    EXPECT_EQ(out.find("\x1b[?1049h", leave), std::string::npos);
    EXPECT_TRUE(session_.LineModeWithEcho());
  }

  // Declared before session_, whose initializer needs the path; destruction runs the other way, so
  // the session goes before its directory.
  e2e::TempDir dir_;
  e2e::PtySession session_{EXPRCALC_BIN, {}, dir_.path()};
};

TEST_F(ExprcalcPty, TheFrameTitleAndStatusLineInTheirColours) {
  ExpectFrame();
  EXPECT_EQ(session_.RowText(25), std::string(29, ' ') + "vege : Progam vége");
  EXPECT_EQ(session_.Cell(28, 1).fg, 7);
  // The title with its two outer blanks is 22 characters long and fills columns 29 to 50; 28 and
  // 51 are border cells in the normal colour.
  for (int column = 29; column <= 50; ++column) {
    EXPECT_EQ(session_.Cell(column, 1).fg, 15) << "the title is in high intensity: " << column;
  }
  EXPECT_EQ(session_.Cell(51, 1).fg, 7);
  EXPECT_EQ(session_.Cell(30, 25).fg, 7);
  EXPECT_EQ(session_.Cell(1, 12).fg, 7);
  // Column 3 is the second of the two blanks before the text, so the attribute is checked on a
  // blank.
  EXPECT_EQ(session_.Cell(3, 3).fg, 15) << "the prompt follows the title's attribute";
  EXPECT_EQ(session_.RowText(3), kSide +
                                     "  Kérem írjon be egy tetszôleges kifejezést, vagy "
                                     "függvényt:" +
                                     std::string(18, ' ') + kSide);
}

TEST_F(ExprcalcPty, APassEndsWithTheKeyWaitAndTheNextPassRedrawsTheFrame) {
  session_.Send("2 + 3\r");
  ASSERT_TRUE(session_.WaitForText(kKeyWait, e2e::kWaitMs, 25)) << session_.ScreenText();
  ASSERT_TRUE(session_.WaitForKeyWait());
  EXPECT_EQ(session_.RowText(25), std::string(24, ' ') + kKeyWait);
  EXPECT_EQ(session_.Cell(25, 25).text, "N");
  EXPECT_NE(session_.ScreenText().find("eredmény:=  5.0000000000E+00"), std::string::npos);
  ExpectFrame();
  session_.Send("k");
  ASSERT_TRUE(session_.WaitForText("vege : Progam vége", e2e::kWaitMs, 25))
      << session_.ScreenText();
  ASSERT_TRUE(session_.WaitForCursor(8, 4));
  ASSERT_TRUE(session_.WaitForKeyWait());
  EXPECT_EQ(session_.RowText(5), kSide + std::string(78, ' ') + kSide) << "the last pass is gone";
  session_.Send("vege\r");
  EXPECT_EQ(session_.WaitExit(), 0);
  ExpectRestored();
}

TEST_F(ExprcalcPty, EightHundredPointsScrollInsideTheFrameAndSendLittle) {
  session_.Send("SIN(X)*EXP(-X/10)+SQRT(ABS(X))\r0\r10\r800\r");
  ASSERT_TRUE(session_.WaitForText(kKeyWait, 3 * e2e::kWaitMs, 25)) << session_.ScreenText();
  ASSERT_TRUE(session_.WaitForKeyWait());
  ExpectFrame();
  EXPECT_EQ(session_.RowText(23), kSide + std::string(78, ' ') + kSide);
  // The side takes 3 bytes in UTF-8 and the label 10, hence 13.
  EXPECT_EQ(session_.RowText(22).substr(0, 13), kSide + "f(10.00)= ");
  EXPECT_EQ(session_.RowText(21).substr(0, 13), kSide + "f( 9.99)= ");
  // Every row of the terminal as the headless run shows it.
  const std::vector<std::string> shown =
      e2e::DumpRows(e2e::SplitDumps(e2e::ReadFileBytes(std::string(E2E_GOLDEN_DIR) +
                                                       "/exprcalc/long_interval.out"))
                        .front());
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(session_.RowText(row), shown[static_cast<std::size_t>(row)]) << "row " << row;
  }
  // This allows 250 bytes for each of the 800 values; sending all 80x25 cells again for each would
  // take at least 2000.
  EXPECT_LT(session_.BytesReceived(), 200000u);
  session_.Send("k");
  ASSERT_TRUE(session_.WaitForCursor(8, 4));
  session_.Send("vege\r");
  EXPECT_EQ(session_.WaitExit(), 0);
  std::ifstream file(dir_.File("munka1.tmp"), std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  const std::string text = bytes.str();
  // The first line holds the count; the other 1600 fit two lines for each of 800 points.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1601);
  EXPECT_EQ(text.substr(0, 5), "800\r\n");
}

TEST_F(ExprcalcPty, CtrlCInADialogueLeavesAUsableTerminal) {
  session_.Send("a*x\r");
  // Waiting for the question makes sure that Ctrl-C arrives while A's value is being asked, not on
  // the expression line.
  ASSERT_TRUE(session_.WaitForText("          A:="));
  session_.Send("\x03");
  EXPECT_EQ(session_.WaitExit(), 255);
  ExpectRestored();
}

}  // namespace
