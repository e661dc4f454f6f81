// The export's texts: escaped for PLplot, measured as each driver takes them, and a default
// title cut in front to fit.
#include <gtest/gtest.h>

#include <string>

#include "exprplot/plot_text.h"

namespace {

using plot::OutputKind;

std::string Repeat(std::string_view text, std::size_t times) {
  std::string repeated;
  for (std::size_t k = 0; k < times; ++k) repeated += text;
  return repeated;
}

constexpr std::string_view kEllipsis = "…";

TEST(PlotText, EscapesOnlyTheEscapeCharacter) {
  EXPECT_EQ(plot::EscapePlotText("a#b##c <&> é"), "a##b####c <&> é");
  EXPECT_EQ(plot::EscapePlotText(""), "");
}

TEST(PlotText, MeasuresAsEachDriverTakesTheText) {
  struct Case {
    std::string text;
    std::size_t svg;    // code points of the escaped text
    std::size_t cairo;  // markup bytes
  };
  const Case cases[] = {
      {"", 0, 0},     {"abc", 3, 3}, {"#", 2, 1}, {"<&>", 3, 15},
      {"é", 1, 2},    {"€", 1, 3},   {"📈", 1, 4},  // a character beyond the basic plane
      {"x#<é", 5, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(plot::MeasurePlotText(OutputKind::okSvg, c.text), c.svg);
    EXPECT_EQ(plot::MeasurePlotText(OutputKind::okPng, c.text), c.cairo);
    EXPECT_EQ(plot::MeasurePlotText(OutputKind::okPdf, c.text), c.cairo);
  }
  EXPECT_EQ(plot::PlotTextLimit(OutputKind::okSvg), 1024u);
  EXPECT_EQ(plot::PlotTextLimit(OutputKind::okPng), 4882u);
  EXPECT_EQ(plot::PlotTextLimit(OutputKind::okPdf), 4882u);
}

TEST(PlotText, ADefaultTitleThatFitsStaysAsItIs) {
  for (const OutputKind output : {OutputKind::okSvg, OutputKind::okPng, OutputKind::okPdf}) {
    const std::string fits =
        output == OutputKind::okSvg ? Repeat("#", 512) : Repeat("&", 976) + "é";
    EXPECT_EQ(plot::FitDefaultTitle(output, fits), fits);
    EXPECT_EQ(plot::FitDefaultTitle(output, "munka1.tmp"), "munka1.tmp");
  }
}

TEST(PlotText, ALongDefaultTitleKeepsItsEndBehindAnEllipsis) {
  struct Case {
    OutputKind output;
    std::string text;
    std::string fitted;
  };
  const Case cases[] = {
      // One past: the ellipsis and the last 1023 code points.
      {OutputKind::okSvg, "/" + Repeat("a", 1024), std::string(kEllipsis) + Repeat("a", 1023)},
      // A '#' counts twice: 511 of them and the ellipsis.
      {OutputKind::okSvg, Repeat("#", 600), std::string(kEllipsis) + Repeat("#", 511)},
      // Markup bytes: the ellipsis takes 3, so 4879 of one byte each remain.
      {OutputKind::okPng, Repeat("b", 5000), std::string(kEllipsis) + Repeat("b", 4879)},
      // A character is never cut: 975 "&" (4875) and the ellipsis (3) leave 4 bytes, two é.
      {OutputKind::okPdf, Repeat("&", 1000) + "éé",
       std::string(kEllipsis) + Repeat("&", 975) + "éé"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    const std::string fitted = plot::FitDefaultTitle(c.output, c.text);
    EXPECT_EQ(fitted, c.fitted);
    EXPECT_LE(plot::MeasurePlotText(c.output, fitted), plot::PlotTextLimit(c.output));
  }
}

TEST(PlotText, ADefaultTitleOfAnyBytesBecomesPrintableUtf8) {
  const std::string fitted = plot::FitDefaultTitle(OutputKind::okSvg, "a\xFF\tb\xC3");
  EXPECT_EQ(fitted,
            "a��"
            "b�");
  EXPECT_EQ(plot::TitleFault(fitted), "");
  const std::string longPath = Repeat("\xFF", 2000);
  const std::string cut = plot::FitDefaultTitle(OutputKind::okPng, longPath);
  EXPECT_EQ(plot::TitleFault(cut), "");
  EXPECT_LE(plot::MeasurePlotText(OutputKind::okPng, cut), 4882u);
}

}  // namespace
