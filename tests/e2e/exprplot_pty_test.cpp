// exprplot in a pseudo-terminal: the grid map's level colours as the terminal shows them, the
// cursor keys' readout, the curve's colour, and the terminal after the end.
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdio>
#include <string>

#include "harness/headless.h"
#include "harness/pty.h"

namespace {

const std::string kUpperHalf = "▀";

// A grid of 4 x 14 values where row j (from the bottom, 0-based) holds j: fourteen rows in seven
// equal bins, two rows to a bin, so each map cell shows one level over itself.
std::string LevelGrid() {
  std::string bytes = "4\r\n14\r\n";
  for (int j = 0; j < 14; ++j) {
    // The 17-character form of the work files, " 1.3000000000E+01" for 13.
    char value[32];
    std::snprintf(value, sizeof value, "% .10E", static_cast<double>(j));
    for (int i = 0; i < 4; ++i) bytes += std::string(value) + "\r\n";
  }
  return bytes;
}

TEST(ExprplotPty, TheGridMapShowsTheSevenLevelColoursFromLowToHigh) {
  e2e::TempDir dir;
  dir.Write("munka2.tmp", LevelGrid());
  e2e::PtySession session(EXPRPLOT_BIN, {}, dir.path());
  ASSERT_TRUE(session.WaitForText("i = 1   j = 14", e2e::kWaitMs, 22)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait());
  // Map rows 2..8 from the top: levels 7 (light grey) down to 1 (blue).
  const int colours[] = {7, 5, 4, 6, 2, 3, 1};
  for (int row = 2; row <= 8; ++row) {
    SCOPED_TRACE(row);
    const e2e::ScreenCell cell = session.Cell(11, row);
    EXPECT_EQ(cell.text, kUpperHalf);
    EXPECT_EQ(cell.fg, colours[row - 2]);
    EXPECT_EQ(cell.bg, colours[row - 2]);
    EXPECT_EQ(session.Cell(18, row).bg, colours[row - 2]) << "the map is 4 points x 2 cells wide";
  }
  EXPECT_EQ(session.Cell(19, 2).text, " ");
  // The legend: a block in each level's colour.
  EXPECT_EQ(session.Cell(3, 19).fg, 1);
  EXPECT_EQ(session.Cell(28, 19).fg, 3);
  EXPECT_EQ(session.Cell(53, 20).fg, 5);

  session.Send("\x1b[B");  // Down
  ASSERT_TRUE(session.WaitForText("i = 1   j = 13", e2e::kWaitMs, 22)) << session.ScreenText();
  session.Send("\x1b[C");  // Right
  ASSERT_TRUE(session.WaitForText("i = 2   j = 13   z =  1.2000000000E+01", e2e::kWaitMs, 22))
      << session.ScreenText();
  session.Send("q");
  EXPECT_EQ(session.WaitExit(), 0);
  EXPECT_TRUE(session.LineModeWithEcho());
}

TEST(ExprplotPty, TheCurveIsYellowAndEscEnds) {
  e2e::TempDir dir;
  dir.Write("munka1.tmp",
            "3\r\n 0.0000000000E+00\r\n 0.0000000000E+00\r\n 1.0000000000E+00\r\n"
            " 1.0000000000E+00\r\n 2.0000000000E+00\r\n 0.0000000000E+00\r\n");
  e2e::PtySession session(EXPRPLOT_BIN, {}, dir.path());
  ASSERT_TRUE(session.WaitForText("pont: 1", e2e::kWaitMs, 23)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait());
  int yellow = 0;
  for (int row = 2; row <= 21; ++row) {
    for (int column = 10; column <= 79; ++column) {
      const e2e::ScreenCell cell = session.Cell(column, row);
      if (cell.text == kUpperHalf || cell.text == "▄" || cell.text == "█") {
        yellow += cell.fg == 14;
      }
    }
  }
  EXPECT_GT(yellow, 40) << session.ScreenText();
  session.Send("\x1b");
  EXPECT_EQ(session.WaitExit(), 0);
}

// Under a locale whose numbers take a decimal comma, the screen's numbers keep their point: the
// terminal takes only the characters from the locale. (scripts/install-deps test generates it.)
TEST(ExprplotPty, TheAxisLabelsReadTheSameUnderAHungarianLocale) {
  const locale_t hungarian = newlocale(LC_ALL_MASK, "hu_HU.UTF-8", locale_t{});
  ASSERT_NE(hungarian, locale_t{}) << "the locale hu_HU.UTF-8 is missing: run scripts/install-deps";
  freelocale(hungarian);
  e2e::TempDir dir;
  dir.Write("munka1.tmp",
            "3\r\n 0.0000000000E+00\r\n 0.0000000000E+00\r\n 5.0000000000E-01\r\n"
            " 1.0000000000E+00\r\n 1.0000000000E+00\r\n 0.0000000000E+00\r\n");
  e2e::PtyOptions options;
  options.workDir = dir.path();
  options.environment = {{"LC_ALL", "hu_HU.UTF-8"}};
  e2e::PtySession session(EXPRPLOT_BIN, options);
  ASSERT_TRUE(session.WaitForText("pont: 1", e2e::kWaitMs, 23)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait());
  EXPECT_NE(session.RowText(22).find("0            0.2           0.4          0.6           0.8"),
            std::string::npos)
      << session.ScreenText();
  EXPECT_NE(session.RowText(6).find("0.8"), std::string::npos) << session.ScreenText();
  EXPECT_EQ(session.ScreenText().find("0,"), std::string::npos) << session.ScreenText();
  EXPECT_NE(session.RowText(23).find("x =  0.0000000000E+00"), std::string::npos);
  session.Send("\x1b");
  EXPECT_EQ(session.WaitExit(), 0);
}

}  // namespace
