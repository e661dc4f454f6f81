// exprlex and exprpfx in a pseudo-terminal: the notice box's place and colours, and the warning
// lines blinking red through the console layer but in the screen's own colours through "CON".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/headless.h"
#include "harness/pty.h"

namespace {

constexpr int kRed = 4;
constexpr int kWhite = 15;
constexpr int kLightGrey = 7;
constexpr int kBlack = 0;

TEST(PipelinePty, TheNoticeBoxIsWhiteOnRedAtColumns3To75Rows3To5) {
  e2e::TempDir dir;
  dir.Write("in.txt", "sin(x)+2*pi\r\n");
  e2e::PtySession session(EXPRLEX_BIN, {"in.txt"}, dir.path());
  ASSERT_TRUE(session.WaitForText("!!!", e2e::kWaitMs, 3)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForText("billenty", e2e::kWaitMs, 5)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait());

  // 23 characters in a field of (23 + 75) div 2 = 49, after the two columns left of the box.
  EXPECT_EQ(session.RowText(3), std::string(2 + 26, ' ') + "File-Input: \"in.txt\"!!!");
  EXPECT_EQ(session.RowText(4), "");
  EXPECT_EQ(session.RowText(5), std::string(2 + 25, ' ') + "Üssön le egy billentyűt!");
  for (int row = 3; row <= 5; ++row) {
    for (const int column : {3, 30, 75}) {
      SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
      EXPECT_EQ(session.Cell(column, row).bg, kRed);
      EXPECT_EQ(session.Cell(column, row).fg, kWhite);
    }
    EXPECT_EQ(session.Cell(2, row).bg, kBlack) << "left of the box";
    EXPECT_EQ(session.Cell(76, row).bg, kBlack) << "right of the box";
  }
  EXPECT_EQ(session.Cell(30, 2).bg, kBlack) << "above the box";
  EXPECT_EQ(session.Cell(30, 6).bg, kBlack) << "below the box";

  // After the key the screen is back and the stage goes on through "CON", in the cleared
  // screen's black on light grey.
  session.Send("k");
  ASSERT_TRUE(session.WaitForText("2 (Muv) PI", e2e::kWaitMs, 9)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait());
  EXPECT_EQ(session.RowText(1), std::string(22, ' ') + "Lengyelforma -- kifejezés-felbontás");
  EXPECT_EQ(session.Cell(1, 2).fg, kBlack);
  EXPECT_EQ(session.Cell(1, 2).bg, kLightGrey);
  EXPECT_EQ(session.Cell(30, 4).bg, kLightGrey) << "no trace of the box";
  session.Send("\r");
  EXPECT_EQ(session.WaitExit(), 0);
  EXPECT_EQ(dir.Read("lexKif.txt"), "2 SIN\r\n2 (\r\n1 X\r\n2 )\r\n2 +\r\n0 2\r\n2 *\r\n2 PI\r\n");
}

TEST(PipelinePty, WarningLinesBlinkRedOnlyThroughTheConsoleLayer) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int fg;
    bool blink;
  };
  const Case cases[] = {
      {"three arguments: the layer's colours", {"a", "b", "c"}, kRed, true},
      {"no arguments: through CON, the cells' own colours", {}, kBlack, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    e2e::PtySession session(EXPRPFX_BIN, c.args, dir.path());
    ASSERT_TRUE(session.WaitForText("-név.", e2e::kWaitMs, 3)) << session.ScreenText();
    ASSERT_TRUE(session.WaitForKeyWait());
    EXPECT_EQ(session.RowText(2), "A file nem nyitható meg:");
    for (const int row : {2, 3}) {
      SCOPED_TRACE(row);
      const e2e::ScreenCell cell = session.Cell(3, row);
      EXPECT_EQ(cell.fg, c.fg);
      EXPECT_EQ(cell.bg, kLightGrey);
      EXPECT_EQ(cell.blink, c.blink);
    }
    EXPECT_FALSE(session.Cell(1, 1).blink) << "the title is not blinking";
    session.Send("\x1b");
    EXPECT_EQ(session.WaitExit(), 1);
    EXPECT_FALSE(dir.Exists("pfKif.txt"));
  }
}

}  // namespace
