// The plot exprplot hands to the export program, read back as it was written: every value's bits,
// the gaps, the labels and the counts, for a computed plot and for a work file's; and a text
// that is not whole or not of its kind refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "exprplot/plot_data_json.h"

namespace {

plot::WorkData ComputedCurves() {
  plot::WorkData data;
  data.kind = plot::WorkKind::wkInterval;
  data.xCount = 3;
  data.labels = {"sin(x)", "sqrt(x)"};
  // Two curves over x = -1, 0.1, 1e300; the second has no value at x = -1.
  data.numbers = {-1,  std::sin(-1.0), 0.1,   std::sin(0.1), 1e300, -0.0, -1, 0,
                  0.1, std::sqrt(0.1), 1e300, 1e150};
  data.gaps = {false, false, false, true, false, false};
  data.fileName = plot::ExpressionsText(data.labels);
  return data;
}

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectSamePlot(const plot::WorkData& read, const plot::WorkData& written) {
  EXPECT_EQ(read.kind, written.kind);
  EXPECT_EQ(read.xCount, written.xCount);
  EXPECT_EQ(read.yCount, written.yCount);
  EXPECT_EQ(read.labels, written.labels);
  EXPECT_EQ(read.fileName, written.fileName);
  ASSERT_EQ(read.numbers.size(), written.numbers.size());
  for (std::size_t k = 0; k < read.numbers.size(); ++k) {
    EXPECT_TRUE(SameBits(read.numbers[k], written.numbers[k])) << k;
  }
  for (std::size_t k = 0; k < read.numbers.size() / (read.kind == plot::WorkKind::wkGrid ? 1 : 2);
       ++k) {
    EXPECT_EQ(read.IsGap(k), written.IsGap(k)) << k;
  }
}

TEST(PlotData, AComputedPlotReadsBackBitForBit) {
  const plot::WorkData written = ComputedCurves();
  plot::WorkData read;
  std::string error;
  ASSERT_TRUE(plot::ParsePlotData(plot::FormatPlotData(written), "", read, error)) << error;
  ExpectSamePlot(read, written);
}

TEST(PlotData, AWorkFilesPlotIsNamedByItsFile) {
  plot::WorkData written;
  written.kind = plot::WorkKind::wkGrid;
  written.xCount = 2;
  written.yCount = 3;
  written.numbers = {1, 2, 3, 4, 5, 6.5e-300};
  written.fileName = "al/munka2.tmp";
  plot::WorkData read;
  std::string error;
  ASSERT_TRUE(plot::ParsePlotData(plot::FormatPlotData(written), "al/munka2.tmp", read, error))
      << error;
  ExpectSamePlot(read, written);
  // Without the file's name it would be a computed plot, which has expressions.
  EXPECT_FALSE(plot::ParsePlotData(plot::FormatPlotData(written), "", read, error));
  EXPECT_FALSE(
      plot::ParsePlotData(plot::FormatPlotData(ComputedCurves()), "munka1.tmp", read, error));
}

TEST(PlotData, RefusesATextThatIsNotAWholePlot) {
  const std::string text = plot::FormatPlotData(ComputedCurves());
  const std::size_t header = text.find('\n') + 1;
  std::string nonFinite = text;
  const double infinity = std::numeric_limits<double>::infinity();
  std::memcpy(nonFinite.data() + header, &infinity, sizeof infinity);
  std::string badGap = text;
  badGap[text.size() - 1] = 2;
  const std::string cases[] = {
      "",
      text.substr(0, header - 1),                           // no values
      text.substr(0, text.size() - 1),                      // one byte short
      text + std::string(1, '\0'),                          // one byte more
      nonFinite,                                            // a value no plot holds
      badGap,                                               // a gap byte that is neither 0 nor 1
      "{\"kind\":\"curve\"" + text.substr(text.find(',')),  // an unknown kind
  };
  for (const std::string& bad : cases) {
    SCOPED_TRACE(bad.substr(0, 40));
    plot::WorkData read;
    std::string error;
    EXPECT_FALSE(plot::ParsePlotData(bad, "", read, error));
    EXPECT_EQ(error, "the plot handed over by exprplot is malformed");
  }
}

}  // namespace
