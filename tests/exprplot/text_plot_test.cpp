// The text-screen plot on the in-process console: the cursor's readout after keys, zooming, the
// place of a constant curve, the grid map's colours and its five shades without colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/codepage.h"
#include "console/page_text.h"
#include "console/testing.h"
#include "exprplot/text_plot.h"
#include "tests/exprplot/work_file_text.h"
#include "tests/support/screen.h"
#include "tests/support/stage_support.h"

namespace {

constexpr std::string_view kRight = std::string_view("\0\x4D", 2);
constexpr std::string_view kLeft = std::string_view("\0\x4B", 2);
constexpr std::string_view kUp = std::string_view("\0\x48", 2);
constexpr std::string_view kHome = std::string_view("\0\x47", 2);
constexpr std::string_view kEnd = std::string_view("\0\x4F", 2);
constexpr std::string_view kPageDown = std::string_view("\0\x51", 2);
constexpr std::string_view kPageUp = std::string_view("\0\x49", 2);

// An interval file of f(x) = x * x at `count` points over [-1, 1].
plot::WorkData Parabola(int count) {
  std::string bytes = std::to_string(count) + "\r\n";
  for (int k = 0; k < count; ++k) {
    const r6::Real6 x = r6::FromDouble(-1.0 + 2.0 * k / (count - 1)).value;
    bytes += r6::FormatScientific(x, 17) + "\r\n";
    bytes += r6::FormatScientific(r6::Mul(x, x).value, 17) + "\r\n";
  }
  plot::ReadOutcome outcome = plot::ParseWorkFile(bytes, "munka1.tmp");
  EXPECT_TRUE(outcome.ok) << outcome.error;
  return outcome.data;
}

plot::WorkData Parsed(const std::string& bytes, const std::string& name) {
  plot::ReadOutcome outcome = plot::ParseWorkFile(bytes, name);
  EXPECT_TRUE(outcome.ok) << outcome.error;
  return outcome.data;
}

// A grid of z = i * j over 1..nx x 1..ny (X fastest).
plot::WorkData ProductGrid(int nx, int ny) {
  std::vector<std::string> lines = {std::to_string(nx), std::to_string(ny)};
  for (int j = 1; j <= ny; ++j) {
    for (int i = 1; i <= nx; ++i) lines.push_back(std::to_string((i - 1) * (j - 1)));
  }
  return Parsed(plottest::WorkFileBytes(2, lines), "munka2.tmp");
}

// The same as exprplot -e computes it, beyond a work file's 30 x 30.
plot::WorkData LargeProductGrid(int nx, int ny) {
  plot::WorkData data;
  data.kind = plot::WorkKind::wkGrid;
  data.xCount = nx;
  data.yCount = ny;
  data.fileName = "x*y";
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      data.values.push_back(r6::FromDouble(static_cast<double>(i * j)).value);
      data.numbers.push_back(static_cast<double>(i * j));
    }
  }
  return data;
}

// Runs the plot over `keys` (ending it with Esc) on a terminal of `size` and returns its dumps,
// one per key wait.
std::vector<std::vector<std::string>> RunPlot(const plot::WorkData& data, std::string keys,
                                              const plot::PlotOptions& options = {},
                                              con::ScreenSize size = {}) {
  con::StartInProcess(con::CodePage::cp852, keys + "\x1B");
  con::SetInProcessTerminalSize(size.width, size.height);
  EXPECT_EQ(con::Run([&] { plot::ShowPlot(data, options); }), 0);
  return stagetest::SplitDumps(con::DumpLog());
}

std::uint8_t AttributeAt(int column, int row) {
  return testsupport::CellAttribute(column, row);
}

std::string Readout(const std::vector<std::string>& dump, int row = 23) {
  std::string text = dump[static_cast<std::size_t>(row - 1)];
  return text.substr(4, text.rfind("║") - 4);  // inside the frame ("║" is three bytes)
}

std::string Trim(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(TextPlotCurve, TheCursorKeysMoveTheReadoutAlongThePoints) {
  const plot::WorkData data = Parabola(41);
  const auto dumps = RunPlot(data, std::string(kRight) + std::string(kRight) + std::string(kEnd) +
                                       std::string(kPageUp) + std::string(kHome) +
                                       std::string(kLeft) + std::string(kPageDown));
  ASSERT_EQ(dumps.size(), 8u);
  const char* expected[] = {
      "pont: 1   x = -1.0000000000E+00   f(x) =  1.0000000000E+00",
      "pont: 2   x = -9.5000000000E-01   f(x) =  9.0250000000E-01",
      "pont: 3   x = -9.0000000000E-01   f(x) =  8.1000000000E-01",
      "pont: 41   x =  1.0000000000E+00   f(x) =  1.0000000000E+00",
      "pont: 37   x =  8.0000000000E-01   f(x) =  6.4000000000E-01",  // back by a tenth (4)
      "pont: 1   x = -1.0000000000E+00   f(x) =  1.0000000000E+00",
      "pont: 1   x = -1.0000000000E+00   f(x) =  1.0000000000E+00",  // no point before the first
      "pont: 5   x = -8.0000000000E-01   f(x) =  6.4000000000E-01",
  };
  for (std::size_t k = 0; k < dumps.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Trim(Readout(dumps[k])), expected[k]);
  }
}

TEST(TextPlotCurve, TheScreenHasTheFrameTitleAndStatusInRowsOneToTwentyFour) {
  const auto dumps = RunPlot(Parabola(5), "");
  ASSERT_EQ(dumps.size(), 1u);
  const std::vector<std::string>& rows = dumps[0];
  EXPECT_NE(rows[0].find(" Függvényábrázolás "), std::string::npos);
  EXPECT_NE(rows[0].find(" munka1.tmp "), std::string::npos);
  EXPECT_NE(rows[23].find(" Nyilak: mozgás  +/-: nagyítás  0: teljes kép  Esc: vége "),
            std::string::npos);
  EXPECT_EQ(rows[24], "") << "row 25 stays empty, so an 80x24 view shows everything";
}

TEST(TextPlotCurve, OnALargerTerminalTheFrameFieldAndReadoutTakeItsWholeSize) {
  const auto dumps = RunPlot(Parabola(41), "", {}, {120, 40});
  ASSERT_EQ(dumps.size(), 1u);
  const std::vector<std::string>& rows = dumps[0];
  ASSERT_EQ(rows.size(), 40u);
  EXPECT_EQ(rows[39].find("╚"), 0u);
  EXPECT_NE(rows[39].find(" Nyilak: mozgás  +/-: nagyítás  0: teljes kép  Esc: vége "),
            std::string::npos);
  EXPECT_EQ(rows[39].rfind("╝"), rows[39].size() - 3);
  EXPECT_EQ(Trim(Readout(rows, 39)), "pont: 1   x = -1.0000000000E+00   f(x) =  1.0000000000E+00");
  EXPECT_NE(rows[37].find("-1"), std::string::npos) << "the x labels below the field";
  // The curve spans the field: its ends at the top corners (column 119 the last before the
  // frame), its vertex in the field's bottom row, 37.
  const auto isDots = [](char c) { return c == '\xDB' || c == '\xDF' || c == '\xDC'; };
  EXPECT_TRUE(isDots(con::RowText(2)[9])) << rows[1];
  EXPECT_TRUE(isDots(con::RowText(2)[118])) << rows[1];
  EXPECT_TRUE(isDots(con::RowText(37)[64])) << rows[36];
  EXPECT_EQ(con::RowText(38).find('\xDC'), std::string::npos);
}

TEST(TextPlotCurve, PlusAndMinusZoomAroundTheCursorAndZeroShowsAll) {
  const plot::WorkData data = Parabola(41);
  const auto dumps = RunPlot(data, std::string(kEnd) + "+" + "+" + "-" + "0" + "-");
  ASSERT_EQ(dumps.size(), 7u);
  const auto xLabels = [](const std::vector<std::string>& dump) { return Trim(dump[21]); };
  const std::string full = xLabels(dumps[0]);
  EXPECT_NE(full.find("-1"), std::string::npos);
  EXPECT_EQ(xLabels(dumps[1]), full) << "End moves the cursor only";
  // Halved around x = 1 (and kept inside the range): [0, 1]; then [0.5, 1].
  EXPECT_EQ(xLabels(dumps[2]).find("-"), std::string::npos) << xLabels(dumps[2]);
  EXPECT_NE(xLabels(dumps[3]).find("0.5"), std::string::npos) << xLabels(dumps[3]);
  EXPECT_EQ(xLabels(dumps[3]).find(" 0 "), std::string::npos) << xLabels(dumps[3]);
  EXPECT_EQ(xLabels(dumps[4]), xLabels(dumps[2])) << "- doubles the range again";
  EXPECT_EQ(xLabels(dumps[5]), full) << "0 shows all";
  EXPECT_EQ(xLabels(dumps[6]), full) << "- shows no more than all";
  // The y range refits to the points in view: on [0.5, 1] f(x) runs from 0.25 to 1.
  const auto yLabels = [](const std::vector<std::string>& dump) {
    std::string labels;
    for (int row = 2; row <= 21; ++row)
      labels += dump[static_cast<std::size_t>(row - 1)].substr(3, 8) + "|";
    return labels;
  };
  EXPECT_NE(yLabels(dumps[0]).find("     0.2|"), std::string::npos) << yLabels(dumps[0]);
  EXPECT_NE(yLabels(dumps[3]).find("     0.4|"), std::string::npos) << yLabels(dumps[3]);
  EXPECT_EQ(yLabels(dumps[3]).find("0.2"), std::string::npos) << yLabels(dumps[3]);
}

TEST(TextPlotCurve, AConstantLiesAtMidHeightWithItsValueInTheLabels) {
  const plot::WorkData data =
      Parsed(plottest::WorkFileBytes(1, {"3", "0", "5", "1", "5", "2", "5"}), "c");
  RunPlot(data, "");
  // The field has rows 2..21; the curve's dots are in the middle rows.
  int curveRow = 0;
  for (int row = 2; row <= 21; ++row) {
    if (con::RowText(row).find(con::Cp852Char<"▄">) != std::string::npos ||
        con::RowText(row).find(con::Cp852Char<"▀">) != std::string::npos) {
      curveRow = row;
    }
  }
  EXPECT_GE(curveRow, 11);
  EXPECT_LE(curveRow, 12);
  EXPECT_NE(con::RowText(curveRow).substr(1, 8).find("5"), std::string::npos)
      << con::RowText(curveRow);
  EXPECT_EQ(AttributeAt(40, curveRow) & 0x0F, 0x0E) << "the curve is yellow";
}

TEST(TextPlotCurve, HugeNegativeValuesKeepTheAxesAndLabelsInView) {
  const plot::WorkData data =
      Parsed(plottest::WorkFileBytes(1, {"3", "-2", "-1.7E+38", "-1", "-1.0E+38", "0", "-5.0E+37"}),
             "nagy");
  const auto dumps = RunPlot(data, "");
  const std::string screen = [&] {
    std::string all;
    for (const std::string& row : dumps[0]) all += row + "\n";
    return all;
  }();
  EXPECT_NE(screen.find("-1.6e+38"), std::string::npos) << screen;
  EXPECT_NE(screen.find("-1e+38"), std::string::npos) << screen;
  EXPECT_NE(screen.find("-2"), std::string::npos) << screen;
  EXPECT_NE(screen.find("┴"), std::string::npos) << "the x axis with its ticks along the bottom";
}

// Curves as exprplot -e gives them: one per expression over the same `count` x in [0, 1], curve c
// being f(x) = c + 1 + x (so the first lies lowest); `gapAt` (>= 0) is a gap of the second.
plot::WorkData Lines(const std::vector<std::string>& expressions, int count, int gapAt = -1) {
  plot::WorkData data;
  data.kind = plot::WorkKind::wkInterval;
  data.xCount = count;
  data.labels = expressions;
  for (std::size_t curve = 0; curve < expressions.size(); ++curve) {
    for (int point = 0; point < count; ++point) {
      const r6::Real6 x = r6::FromDouble(static_cast<double>(point) / (count - 1)).value;
      const bool gap = curve == 1 && point == gapAt;
      const r6::Real6 y =
          gap ? r6::Real6{}
              : r6::Add(x, r6::FromDouble(static_cast<double>(curve) + 1).value).value;
      for (const r6::Real6 value : {x, y}) {
        data.values.push_back(value);
        data.numbers.push_back(r6::ToDouble(value));
      }
      data.gaps.push_back(gap);
    }
  }
  data.fileName = "f";
  return data;
}

TEST(TextPlotCurves, TheLegendNamesEachCurveAndTabChoosesTheOneTheReadoutReads) {
  // The second curve has a gap at the first point.
  const auto dumps = RunPlot(Lines({"x+1", "x+2", "x+3"}, 11, 0),
                             "\t" + std::string(kRight) + "\t" + "\t" + std::string(kLeft));
  ASSERT_EQ(dumps.size(), 6u);
  // The legend's row above the readout, the x labels and the field one row higher.
  EXPECT_EQ(Trim(Readout(dumps[0], 22)), ">1 ██ x+1    2 ██ x+2    3 ██ x+3");
  EXPECT_EQ(Trim(Readout(dumps[1], 22)), " 1 ██ x+1   >2 ██ x+2    3 ██ x+3");
  EXPECT_NE(dumps[0][20].find("0.2"), std::string::npos) << "the x labels in row 21";
  EXPECT_NE(dumps[0][23].find(" Nyilak: mozgás  +/-: nagyítás  0: teljes kép  Tab: görbe  Esc: "
                              "vége "),
            std::string::npos);
  const char* readouts[] = {
      "pont: 1   x =  0.0000000000E+00   1: f(x) =  1.0000000000E+00",
      "pont: 1   x =  0.0000000000E+00   2: f(x) = nincs értelmezve",
      "pont: 2   x =  1.0000000000E-01   2: f(x) =  2.1000000000E+00",
      "pont: 2   x =  1.0000000000E-01   3: f(x) =  3.1000000000E+00",
      "pont: 2   x =  1.0000000000E-01   1: f(x) =  1.1000000000E+00",  // Tab goes round
      "pont: 1   x =  0.0000000000E+00   1: f(x) =  1.0000000000E+00",
  };
  for (std::size_t k = 0; k < dumps.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Trim(Readout(dumps[k])), readouts[k]);
  }
  // The legend's colours are the curves'.
  EXPECT_EQ(AttributeAt(6, 22) & 0x0F, 0x0E);
  EXPECT_EQ(AttributeAt(18, 22) & 0x0F, 0x0C);
  EXPECT_EQ(AttributeAt(30, 22) & 0x0F, 0x0A);
  // The cursor at point 1 in column 10: the marks in column 11 at the curves' heights, the third
  // above the first, none for the second's gap; each in its curve's colour.
  int firstRow = 0, thirdRow = 0;
  for (int row = 2; row <= 20; ++row) {
    const char mark = con::RowText(row)[10];
    EXPECT_NE(mark, '2') << row;
    if (mark == '1') firstRow = row;
    if (mark == '3') thirdRow = row;
  }
  ASSERT_GT(firstRow, 0);
  ASSERT_GT(thirdRow, 0);
  EXPECT_LT(thirdRow, firstRow);
  EXPECT_EQ(AttributeAt(11, firstRow) & 0x0F, 0x0E);
  EXPECT_EQ(AttributeAt(11, thirdRow) & 0x0F, 0x0A);
}

TEST(TextPlotCurves, ALegendTooLongForItsRowsEndsInDots) {
  // Twelve long expressions: at most 20 / 5 = 4 rows at 80x25, 3 entries of 20 columns a row, the
  // fourth row's last entry ending in "..." for the curves left out.
  std::vector<std::string> expressions;
  for (int k = 1; k <= 14; ++k) expressions.push_back("x+" + std::to_string(k) + "+0*sin(x)");
  const auto dumps = RunPlot(Lines(expressions, 5), "");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(Trim(Readout(dumps[0], 19)),
            ">1 ██ x+1+0*sin(x)    2 ██ x+2+0*sin(x)    3 ██ x+3+0*sin(x)");
  EXPECT_EQ(Trim(Readout(dumps[0], 22)),
            " A ██ x+10+0*sin(x)    B ██ x+11+0*sin(x)    C ██ x+12+0*sin(x)...");
  EXPECT_NE(dumps[0][17].find("0.2"), std::string::npos) << "the x labels in row 18";
  // A single expression longer than the row is cut to it.
  const auto cut = RunPlot(Lines({std::string(100, 'x'), "x"}, 5), "");
  EXPECT_EQ(Trim(Readout(cut[0], 21)), ">1 ██ " + std::string(68, 'x') + "...");
  EXPECT_EQ(Trim(Readout(cut[0], 22)), " 2 ██ x") << "the second entry on a row of its own";
}

TEST(TextPlotGrid, TheMapShowsTwoGridRowsPerCellInTheLevelColours) {
  const plot::WorkData data = ProductGrid(30, 30);  // 0 .. 841
  RunPlot(data, "");
  // Top-left: rows j = 30 and 29 at i = 1, both 0: the lowest level, blue over blue.
  EXPECT_EQ(con::RowText(2)[10], con::Cp852Char<"▀">);
  EXPECT_EQ(AttributeAt(11, 2), 0x11);
  // Top-right: i = 30, j = 30 (841, the highest level, light grey) over j = 29 (812, grey too).
  EXPECT_EQ(AttributeAt(70, 2), 0x77);
  // i = 30, j = 16 and 15: 435 and 406 lie in level 4 (brown) of seven.
  EXPECT_EQ(AttributeAt(70, 9), 0x66);
  // A 30 x 30 grid takes 60 x 15 cells.
  EXPECT_EQ(con::RowText(16)[10], con::Cp852Char<"▀">);
  EXPECT_NE(con::RowText(17)[10], con::Cp852Char<"▀">);
  EXPECT_EQ(con::RowText(2)[70], ' ');
}

TEST(TextPlotGrid, OnALargerTerminalEachPointAndRowTakesMoreRoom) {
  const auto dumps = RunPlot(ProductGrid(4, 14), "", {}, {120, 40});
  ASSERT_EQ(dumps.size(), 1u);
  // 109 columns for 4 points: 27 each, from column 11 to 118.
  EXPECT_EQ(con::RowText(2)[10], '\xDF');
  EXPECT_EQ(con::RowText(2)[117], '\xDF');
  EXPECT_EQ(con::RowText(2)[118], ' ');
  EXPECT_EQ(AttributeAt(37, 2), AttributeAt(11, 2)) << "i = 1 is 27 columns wide";
  // 31 rows for 14 grid rows: four half cells (two rows) each, rows 2 to 29.
  EXPECT_EQ(AttributeAt(118, 2), AttributeAt(118, 3));
  EXPECT_EQ(AttributeAt(118, 2), 0x77) << "j = 14, the highest level, in both halves";
  EXPECT_EQ(AttributeAt(118, 29), 0x11) << "j = 1, the lowest level, in both halves";
  EXPECT_EQ(con::RowText(29)[10], '\xDF');
  EXPECT_EQ(con::RowText(30).substr(10, 28), std::string(27, '^') + " ");
  EXPECT_EQ(con::RowText(2)[9], '>');
  EXPECT_EQ(Trim(Readout(dumps[0], 38)), "i = 1   j = 14   z =  0.0000000000E+00");
  EXPECT_NE(dumps[0][34].find("██"), std::string::npos) << "the legend from row 35";
}

TEST(TextPlotGrid, AGridLargerThanTheScreenShowsAsksForTheSizeItNeeds) {
  // 34 points of two cells fit in 80 columns: the map ends in column 78.
  RunPlot(LargeProductGrid(34, 30), "");
  EXPECT_EQ(con::RowText(2)[77], con::Cp852Char<"▀">);
  EXPECT_EQ(con::RowText(2)[78], ' ');
  // 100 x 80 needs 2 x 100 + 11 columns and 80 / 2 + 9 rows; the map once the terminal has them.
  const auto small = RunPlot(LargeProductGrid(100, 80), std::string(kRight));
  ASSERT_EQ(small.size(), 2u);
  EXPECT_EQ(Trim(Readout(small[0], 12)),
            "          A rácshoz nagyítsa a terminált legalább 211x49 méretűre.");
  EXPECT_NE(small[1][23].find("═ Esc: vége ═"), std::string::npos) << small[1][23];
  const auto large = RunPlot(LargeProductGrid(100, 80), std::string(kRight), {}, {211, 49});
  ASSERT_EQ(large.size(), 2u);
  EXPECT_EQ(Trim(Readout(large[1], 47)), "i = 2   j = 80   z =  7.9000000000E+01");
  EXPECT_EQ(con::RowText(2)[209], con::Cp852Char<"▀">) << "the last point in column 210";
  EXPECT_EQ(con::RowText(41)[10], con::Cp852Char<"▀">) << "the lowest rows in row 41";
  // One more row than the terminal has room for.
  const auto tall = RunPlot(LargeProductGrid(30, 81), "", {}, {211, 49});
  EXPECT_NE(tall[0][23].find("legalább 80x50 "), std::string::npos) << tall[0][23];
}

TEST(TextPlotGrid, TheArrowsMoveTheCursorOverTheGridPoints) {
  const plot::WorkData data = ProductGrid(3, 4);
  plot::PlotOptions options;
  options.x = {true, r6::FromInteger(-1), r6::FromInteger(1)};
  const auto dumps = RunPlot(data,
                             std::string(kRight) + std::string(kRight) + std::string(kRight) +
                                 std::string("\0\x50", 2) + std::string(kUp) + std::string(kUp),
                             options);
  ASSERT_EQ(dumps.size(), 7u);
  EXPECT_EQ(Trim(Readout(dumps[0], 22)), "i = 1   j = 4   z =  0.0000000000E+00");
  EXPECT_EQ(Trim(Readout(dumps[0], 23)), "x = -1.0000000000E+00");
  EXPECT_EQ(Trim(Readout(dumps[2], 22)), "i = 3   j = 4   z =  6.0000000000E+00");
  EXPECT_EQ(Trim(Readout(dumps[3], 22)), "i = 3   j = 4   z =  6.0000000000E+00");
  EXPECT_EQ(Trim(Readout(dumps[3], 23)), "x =  1.0000000000E+00");
  EXPECT_EQ(Trim(Readout(dumps[4], 22)), "i = 3   j = 3   z =  4.0000000000E+00");
  EXPECT_EQ(Trim(Readout(dumps[6], 22)), "i = 3   j = 4   z =  6.0000000000E+00");
}

TEST(TextPlotGrid, AConstantGridIsAllGreen) {
  const plot::WorkData data =
      Parsed(plottest::WorkFileBytes(2, {"2", "2", "7", "7", "7", "7"}), "munka2.tmp");
  RunPlot(data, "");
  EXPECT_EQ(AttributeAt(11, 2), 0x22);
  EXPECT_EQ(AttributeAt(14, 2), 0x22);
}

// Without colours: one grid row per screen row in five shades, scrolled with PgUp/PgDn.
class TextPlotShades : public ::testing::Test {
 protected:
  void SetUp() override { setenv("NO_COLOR", "1", 1); }
  void TearDown() override { unsetenv("NO_COLOR"); }
};

TEST_F(TextPlotShades, RowsInFiveShadesScrollWithPageKeys) {
  // z = j - 1 over 2 x 30: row j (from the bottom) is uniform; 0..29 in five bins of 5.8.
  std::vector<std::string> lines = {"2", "30"};
  for (int j = 0; j < 30; ++j) lines.insert(lines.end(), 2, std::to_string(j));
  const plot::WorkData data = Parsed(plottest::WorkFileBytes(2, lines), "munka2.tmp");
  const auto dumps =
      RunPlot(data, std::string(kPageDown) + std::string(kPageDown) + std::string(kPageUp));
  ASSERT_EQ(dumps.size(), 4u);
  const auto mapCell = [&](std::size_t dump, int row) {
    return dumps[dump][static_cast<std::size_t>(row - 1)].substr(12, 3);  // column 11
  };
  // The top 15 rows: j = 30..16, values 29..15 (shades █, ▓ and ▒).
  EXPECT_EQ(mapCell(0, 2), "█");
  EXPECT_EQ(mapCell(0, 16), "▒");
  EXPECT_EQ(Trim(Readout(dumps[0], 22)), "i = 1   j = 30   z =  2.9000000000E+01");
  // PgDn: the next 15 rows, j = 15..1, down to the blank lowest shade.
  EXPECT_EQ(mapCell(1, 2), "▒");
  EXPECT_EQ(mapCell(1, 16).substr(0, 1), " ");
  EXPECT_EQ(Trim(Readout(dumps[1], 22)), "i = 1   j = 15   z =  1.4000000000E+01");
  EXPECT_EQ(Trim(Readout(dumps[2], 22)), "i = 1   j = 1   z =  0.0000000000E+00");
  EXPECT_EQ(Trim(Readout(dumps[3], 22)), "i = 1   j = 16   z =  1.5000000000E+01");
  EXPECT_EQ(mapCell(3, 2), "█") << "PgUp scrolls back up: j = 30 on top again";
  EXPECT_EQ(AttributeAt(11, 2), con::kNormalAttribute);
}

// z = j - 1 over 2 x `rows`: row j (from the bottom) is uniform.
plot::WorkData RisingRows(int rows) {
  std::vector<std::string> lines = {"2", std::to_string(rows)};
  for (int j = 0; j < rows; ++j) lines.insert(lines.end(), 2, std::to_string(j));
  return Parsed(plottest::WorkFileBytes(2, lines), "munka2.tmp");
}

TEST_F(TextPlotShades, AGridOfManyRowsScrollsSoOnlyItsWidthMustFit) {
  const auto dumps = RunPlot(LargeProductGrid(40, 100), "", {}, {91, 25});
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(Trim(Readout(dumps[0], 22)), "i = 1   j = 100   z =  0.0000000000E+00");
  const auto narrow = RunPlot(LargeProductGrid(40, 100), "");
  EXPECT_NE(narrow[0][11].find("legalább 91x25 "), std::string::npos) << narrow[0][11];
}

TEST_F(TextPlotShades, OnATallerTerminalAGridRowTakesSeveralRows) {
  // 31 rows for 5 grid rows: 6 each; the values 0..4 in five shades, the highest on top.
  const auto dumps = RunPlot(RisingRows(5), std::string("\0\x50", 2), {}, {90, 40});
  ASSERT_EQ(dumps.size(), 2u);
  const auto mapCell = [&](int row) {
    return dumps[0][static_cast<std::size_t>(row - 1)].substr(12, 3);  // column 11
  };
  for (int row = 2; row <= 7; ++row) EXPECT_EQ(mapCell(row), "█") << row;
  for (int row = 8; row <= 13; ++row) EXPECT_EQ(mapCell(row), "▓") << row;
  EXPECT_EQ(dumps[0][1].substr(0, 21), "║       5>███");
  EXPECT_NE(dumps[1][7].find(">▓"), std::string::npos) << "Down: the marker a grid row lower";
  EXPECT_EQ(Trim(Readout(dumps[1], 38)), "i = 1   j = 4   z =  3.0000000000E+00");
}

TEST_F(TextPlotShades, OnATallerTerminalMoreRowsShowAndAPageIsThatMany) {
  // 21 rows for 30 grid rows: one each, the page 21 rows long (15 at 80x25).
  const auto dumps = RunPlot(RisingRows(30), std::string(kPageDown), {}, {80, 30});
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(Trim(Readout(dumps[0], 28)), "i = 1   j = 30   z =  2.9000000000E+01");
  EXPECT_EQ(Trim(Readout(dumps[1], 28)), "i = 1   j = 9   z =  8.0000000000E+00");
  // The view goes down 9 rows to the grid's bottom: j = 21 on top, the cursor's row 14.
  EXPECT_EQ(dumps[1][1].substr(0, 11), "║      21");
  EXPECT_EQ(dumps[1][13].substr(0, 12), "║        >");
}

}  // namespace
