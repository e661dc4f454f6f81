// The scales (ranges, ticks, labels, grid coordinates) and the --tsv table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "exprplot/plot_scale.h"
#include "exprplot/table_output.h"
#include "tests/exprplot/work_file_text.h"

namespace {

// Checks the plotter's number handling apart from any screen: fitting a range, placing ticks,
// wording labels, mapping grid points to coordinates and thinning a line's points. The table tests
// then build work file bytes, parse them through one helper and compare the whole formatted text,
// so signs, tabs and line ends all count.
TEST(PlotScale, AFlatRangeIsWidenedAroundItsValue) {
  struct Case {
    double value, low, high;
  };
  // The margin in these cases is a tenth of the magnitude but at least 1: 5 gives 4 to 6, while
  // -200 gives 20 on each side.
  const Case cases[] = {{0, -1, 1}, {5, 4, 6}, {-200, -220, -180}, {1.7e38, 1.53e38, 1.87e38}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::vector<double> values = {c.value, c.value};
    const plot::ValueRange range = plot::FitRange(values);
    EXPECT_DOUBLE_EQ(range.low, c.low);
    EXPECT_DOUBLE_EQ(range.high, c.high);
  }
}

TEST(PlotScale, TicksAreRoundAndInsideTheRange) {
  struct Case {
    plot::ValueRange range;
    double step;
  };
  const Case cases[] = {
      {{-1, 1}, 0.5},          {{0, 10}, 2},         {{-1.7e38, 1.7e38}, 5e37},
      {{1e-39, 5e-39}, 1e-39}, {{0.5, 0.52}, 0.005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range.high);
    double step = 0;
    const std::vector<double> ticks = plot::RoundTicks(c.range, 5, step);
    EXPECT_DOUBLE_EQ(step, c.step);
    // Stops here on too few ticks, since the loop below would pass on an empty list.
    ASSERT_GE(ticks.size(), 2u);
    for (const double tick : ticks) {
      EXPECT_GE(tick, c.range.low);
      EXPECT_LE(tick, c.range.high);
      // Each tick must be a whole multiple of the step, as 0.505 is 101 steps of 0.005; the
      // tolerance absorbs the division's rounding.
      EXPECT_NEAR(tick / step, std::round(tick / step), 1e-9);
    }
  }
}

TEST(PlotScale, LabelsFitInEightCharacters) {
  struct Case {
    double value, step;
    std::string label;
  };
  // The step decides what counts as zero: 5.55e-17 is rounding noise beside 0.1, but 1e-38 is ten
  // steps of 1e-39. Digits are given up to keep the width, so -123456789 keeps only two.
  const Case cases[] = {
      {0.5, 0.1, "0.5"},
      {-1.7e38, 1e37, "-1.7e+38"},
      {1e-38, 1e-39, "1e-38"},
      {0.1 + 0.2, 0.1, "0.3"},
      {5.55e-17, 0.1, "0"},
      {1.0 / 3, 0.1, "0.333333"},
      {-123456789, 1e7, "-1.2e+08"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(plot::FormatTickLabel(c.value, c.step), c.label);
  }
}

TEST(PlotScale, GridCoordinatesRunFromStartToEnd) {
  plot::AxisRange range;
  EXPECT_EQ(plot::GridCoordinate(range, 0, 5), 1);  // no range: the point's number
  EXPECT_EQ(plot::GridCoordinate(range, 4, 5), 5);
  range.given = true;
  ASSERT_TRUE(r6::ParseTypedReal("-1", range.start));
  ASSERT_TRUE(r6::ParseTypedReal("1", range.end));
  EXPECT_EQ(plot::GridCoordinate(range, 0, 5), -1);
  // Five points make four intervals, so index 1 lies at -1 + 2 * 1/4 = -0.5.
  EXPECT_EQ(plot::GridCoordinate(range, 1, 5), -0.5);
  EXPECT_EQ(plot::GridCoordinate(range, 4, 5), 1);
  EXPECT_EQ(r6::FormatScientific(plot::GridCoordinateReal(range, 3, 5), 17), " 5.0000000000E-01");
}

// A failed parse marks the test as failed but still returns the data, because a fatal assertion
// needs a void function.
plot::WorkData Parsed(const std::string& bytes) {
  const plot::ReadOutcome outcome = plot::ParseWorkFile(bytes, "f");
  EXPECT_TRUE(outcome.ok) << outcome.error;
  return outcome.data;
}

TEST(PlotScale, ALineKeepsThePointsItsDrawingNeeds) {
  struct Case {
    const char* what;
    std::vector<double> xs, ys;
    std::vector<std::size_t> needed;
  };
  std::vector<double> straightXs, straightYs;
  for (int k = 0; k < 100; ++k) {
    straightXs.push_back(k);
    straightYs.push_back(0.5 * k);
  }
  // With a tolerance of 0.05, a middle point 0.04 off the chord is dropped and one 0.06 off stays.
  // Turning back keeps x = 2, which is on the chord's line but beyond its end. The straight run
  // still keeps a point every 33.
  const std::vector<Case> cases = {
      {"none", {}, {}, {}},
      {"one", {3}, {4}, {0}},
      {"two", {0, 1}, {0, 1}, {0, 1}},
      {"nearly straight", {0, 1, 2}, {0, 0.04, 0}, {0, 2}},
      {"a corner", {0, 1, 2}, {0, 0.06, 0}, {0, 1, 2}},
      {"back along itself", {0, 2, 1}, {0, 0, 0}, {0, 1, 2}},
      {"a zigzag", {0, 1, 2, 3, 4}, {0, 1, 0, 1, 0}, {0, 1, 2, 3, 4}},
      {"a long straight run, in spans", straightXs, straightYs, {0, 33, 66, 99}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plot::NeededLinePoints(c.xs, c.ys, 0.05), c.needed) << c.what;
  }
}

TEST(PlotTable, IntervalLinesHoldTheFilesValuesInTheirForm) {
  const plot::WorkData data =
      Parsed(plottest::WorkFileBytes(1, {"2", "0", "-1.5", "1", "1.5E+38"}));
  EXPECT_EQ(plot::FormatTable(data, {}),
            " 0.0000000000E+00\t-1.5000000000E+00\n"
            " 1.0000000000E+00\t 1.5000000000E+38\n");
}

TEST(PlotTable, GridLinesCountThePointsOrUseTheRanges) {
  // The first two lines are the counts; the values follow with the first coordinate changing
  // fastest.
  const plot::WorkData data = Parsed(plottest::WorkFileBytes(2, {"2", "2", "1", "2", "3", "4"}));
  EXPECT_EQ(plot::FormatTable(data, {}),
            "1\t1\t 1.0000000000E+00\n"
            "2\t1\t 2.0000000000E+00\n"
            "1\t2\t 3.0000000000E+00\n"
            "2\t2\t 4.0000000000E+00\n");
  plot::PlotOptions options;
  // Two points per axis fall exactly on the range's ends, so no coordinate here is interpolated.
  options.x = {true, r6::FromInteger(-1), r6::FromInteger(1)};
  options.y = {true, r6::FromInteger(10), r6::FromInteger(20)};
  EXPECT_EQ(plot::FormatTable(data, options),
            "-1.0000000000E+00\t 1.0000000000E+01\t 1.0000000000E+00\n"
            " 1.0000000000E+00\t 1.0000000000E+01\t 2.0000000000E+00\n"
            "-1.0000000000E+00\t 2.0000000000E+01\t 3.0000000000E+00\n"
            " 1.0000000000E+00\t 2.0000000000E+01\t 4.0000000000E+00\n");
}

}  // namespace
