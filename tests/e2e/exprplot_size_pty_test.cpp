// exprplot's text plot and map at the terminal's size, in a pseudo-terminal: at 80x24 and 80x25
// the screen of the golden dumps, at larger sizes a frame round the whole terminal with the
// readout and the key line on its bottom rows, and a new frame after every resize.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/headless.h"
#include "harness/pty.h"

namespace {

const std::string kUpperHalf = "\xe2\x96\x80";    // ▀
const std::string kLowerHalf = "\xe2\x96\x84";    // ▄
const std::string kFullBlock = "\xe2\x96\x88";    // █
const std::string kTopLeft = "\xe2\x95\x94";      // ╔
const std::string kTopRight = "\xe2\x95\x97";     // ╗
const std::string kBottomLeft = "\xe2\x95\x9a";   // ╚
const std::string kBottomRight = "\xe2\x95\x9d";  // ╝

// A plot as the headless golden tests make it: the dialogue's keys that tabulate it, exprplot's
// arguments, the golden file whose first dump is its first screen, and its readout then.
struct Plot {
  const char* name;
  std::string tabulation;
  std::vector<std::string> args;
  std::string golden;
  std::string readout;
  int readoutAboveFrame;  // rows between the readout and the frame's bottom row
};

const Plot kPlots[] = {
    {"curve", "x*x\n-1\n1\n41\n", {}, "parabola.out", "pont: 1   x = -1.0000000000E+00", 1},
    {"map",
     "X*Y\n-1\n1\n30\n-1\n1\n30\n",
     {"--x", "-1:1", "--y", "-1:1"},
     "grid.out",
     "i = 1   j = 30   z = -1.0000000000E+00",
     2},
};

// The frame's bottom row: the terminal's last row, or row 24 when it has at most 25 rows.
int FrameBottom(int rows) {
  return rows > 25 ? rows : 24;
}

void Tabulate(const e2e::TempDir& dir, const std::string& keys) {
  const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, keys + "\nvege\n", {}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// The first screen of the plot's golden dumps, row by row.
std::vector<std::string> GoldenFirstScreen(const Plot& plot) {
  const std::string golden =
      e2e::ReadFileBytes(std::string(E2E_GOLDEN_DIR) + "/exprplot/" + plot.golden);
  return e2e::DumpRows(e2e::SplitDumps(golden).at(0));
}

// Waits until the plot is drawn whole at (columns, rows).
void ExpectDrawnAt(e2e::PtySession& session, const Plot& plot, int columns, int rows) {
  const int bottom = FrameBottom(rows);
  ASSERT_TRUE(session.WaitForText(plot.readout, e2e::kWaitMs, bottom - plot.readoutAboveFrame))
      << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait());
  EXPECT_EQ(session.Cell(1, 1).text, kTopLeft);
  EXPECT_EQ(session.Cell(columns, 1).text, kTopRight) << session.ScreenText();
  EXPECT_EQ(session.Cell(1, bottom).text, kBottomLeft) << session.ScreenText();
  EXPECT_EQ(session.Cell(columns, bottom).text, kBottomRight) << session.ScreenText();
  EXPECT_NE(session.RowText(bottom).find("Esc: vége"), std::string::npos) << session.ScreenText();
  for (int row = bottom + 1; row <= rows; ++row) EXPECT_EQ(session.RowText(row), "") << row;
}

// Compares the terminal's rows with the golden screen's (80x24: its first 24 rows).
void ExpectGoldenScreen(const e2e::PtySession& session, const Plot& plot, int rows) {
  const std::vector<std::string> golden = GoldenFirstScreen(plot);
  ASSERT_GE(golden.size(), 26u);  // 1-based
  for (int row = 1; row <= rows; ++row) {
    EXPECT_EQ(session.RowText(row), golden[static_cast<std::size_t>(row)]) << "row " << row;
  }
}

bool IsDots(const std::string& text) {
  return text == kUpperHalf || text == kLowerHalf || text == kFullBlock;
}

// The plot's marks reach the far side and the bottom of its room.
void ExpectFilled(const e2e::PtySession& session, const Plot& plot, int columns, int rows) {
  const int bottom = FrameBottom(rows);
  int rightmost = 0, lowest = 0;
  for (int row = 2; row < bottom; ++row) {
    for (int column = 2; column < columns; ++column) {
      if (!IsDots(session.Cell(column, row).text)) continue;
      rightmost = std::max(rightmost, column);
      lowest = std::max(lowest, row);
    }
  }
  if (std::string(plot.name) == "curve") {
    // The field runs from column 10 to the one before the frame, and down to 3 rows above it.
    EXPECT_EQ(rightmost, columns - 1) << session.ScreenText();
    EXPECT_GE(lowest, bottom - 4) << session.ScreenText();
  } else {
    // 30 points, each as wide as the room allows: at most 29 columns stay free at the right; the
    // map's rows end above its markers, its labels, the legend's three rows and the readout.
    EXPECT_GE(rightmost, columns - 1 - 29) << session.ScreenText();
    EXPECT_GE(lowest, bottom - 10) << session.ScreenText();
  }
}

TEST(ExprplotSizePty, AtEightyColumnsTheScreenIsTheGoldenOne) {
  for (const Plot& plot : kPlots) {
    for (const int rows : {24, 25}) {
      SCOPED_TRACE(std::string(plot.name) + " at 80x" + std::to_string(rows));
      e2e::TempDir dir;
      Tabulate(dir, plot.tabulation);
      e2e::PtySession session(EXPRPLOT_BIN, plot.args, dir.path(), 80, rows);
      ExpectDrawnAt(session, plot, 80, rows);
      ExpectGoldenScreen(session, plot, rows);
      session.Send("q");
      EXPECT_EQ(session.WaitExit(), 0);
    }
  }
}

TEST(ExprplotSizePty, ALargerTerminalIsFilledWithTheReadoutOnTheBottomRows) {
  for (const Plot& plot : kPlots) {
    for (const auto& [columns, rows] : {std::pair{120, 40}, std::pair{200, 60}}) {
      SCOPED_TRACE(std::string(plot.name) + " at " + std::to_string(columns) + "x" +
                   std::to_string(rows));
      e2e::TempDir dir;
      Tabulate(dir, plot.tabulation);
      e2e::PtySession session(EXPRPLOT_BIN, plot.args, dir.path(), columns, rows);
      ExpectDrawnAt(session, plot, columns, rows);
      ExpectFilled(session, plot, columns, rows);
      // The keys go on working at the new size.
      session.Send("\x1b[C");  // Right
      const std::string moved = std::string(plot.name) == "curve" ? "pont: 2" : "i = 2   j = 30";
      EXPECT_TRUE(
          session.WaitForText(moved, e2e::kWaitMs, FrameBottom(rows) - plot.readoutAboveFrame))
          << session.ScreenText();
      session.Send("q");
      EXPECT_EQ(session.WaitExit(), 0);
    }
  }
}

TEST(ExprplotSizePty, EachResizeDrawsThePlotAgainAtTheNewSize) {
  for (const Plot& plot : kPlots) {
    SCOPED_TRACE(plot.name);
    e2e::TempDir dir;
    Tabulate(dir, plot.tabulation);
    e2e::PtySession session(EXPRPLOT_BIN, plot.args, dir.path(), 80, 25);
    ExpectDrawnAt(session, plot, 80, 25);
    for (const auto& [columns, rows] :
         {std::pair{120, 40}, std::pair{200, 60}, std::pair{100, 30}}) {
      SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
      session.Resize(columns, rows);
      ASSERT_TRUE(session.WaitForText(kBottomRight, e2e::kWaitMs, FrameBottom(rows)))
          << session.ScreenText();
      ExpectDrawnAt(session, plot, columns, rows);
      ExpectFilled(session, plot, columns, rows);
    }
    // Too small: the request, then the plot again once there is room.
    session.Resize(60, 20);
    ASSERT_TRUE(session.WaitForText("at least 80x24")) << session.ScreenText();
    session.Resize(80, 24);
    ExpectDrawnAt(session, plot, 80, 24);
    ExpectGoldenScreen(session, plot, 24);
    session.Resize(80, 25);
    ASSERT_TRUE(session.WaitForKeyWait());
    ExpectGoldenScreen(session, plot, 25);
    session.Send("\x1b");
    EXPECT_EQ(session.WaitExit(), 0);
    EXPECT_TRUE(session.LineModeWithEcho());
  }
}

TEST(ExprplotSizePty, AGridLargerThanTheTerminalAsksForTheSizeAndComesWithIt) {
  // 40 x 40 points: 2 x 40 + 11 columns, 40 / 2 + 9 rows.
  e2e::TempDir dir;
  e2e::PtySession session(EXPRPLOT_BIN, {"-e", "x*y", "--grid", "-1", "1", "40", "-1", "1", "40"},
                          dir.path(), 80, 24);
  ASSERT_TRUE(session.WaitForText("legalább 91x29 méretűre.", e2e::kWaitMs, 12))
      << session.ScreenText();
  session.Resize(91, 29);
  ASSERT_TRUE(session.WaitForText("i = 1   j = 40   z = -1.0000000000E+00", e2e::kWaitMs, 27))
      << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait());
  // The map from column 11 to 90 and from row 2 to 21.
  EXPECT_TRUE(IsDots(session.Cell(90, 2).text)) << session.ScreenText();
  EXPECT_TRUE(IsDots(session.Cell(11, 21).text)) << session.ScreenText();
  session.Resize(90, 29);
  ASSERT_TRUE(session.WaitForText("legalább 91x29 méretűre.", e2e::kWaitMs, 14))
      << session.ScreenText();
  session.Send("q");
  EXPECT_EQ(session.WaitExit(), 0);
}

}  // namespace
