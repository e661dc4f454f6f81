// exprplot's exports read back: the SVG parsed as XML and its curve compared with the file's
// points, the PNG's size and drawn pixels, the PDF's pages (pdfinfo); exprcalc's work files of
// both kinds written to PNG end to end.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "exprplot_svg_texts.h"
#include "harness/headless.h"

namespace {

// The curve's colour in the export (exprplot/export.h).
constexpr const char* kCurveStroke = "#1F5FBF";

struct Point {
  double x, y;
};

void Tabulate(const e2e::TempDir& dir, const std::string& keys) {
  const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, keys + "\nvege\n", {}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

e2e::HeadlessRun RunPlot(const e2e::TempDir& dir, const std::vector<std::string>& args) {
  return e2e::RunHeadless(EXPRPLOT_BIN, "", args, dir.path());
}

// The points of munka1.tmp, or of the plot of `args`, as exprplot --tsv gives them.
std::vector<Point> FilePoints(const e2e::TempDir& dir,
                              std::vector<std::string> args = {"munka1.tmp"}) {
  args.insert(args.begin(), "--tsv");
  const e2e::HeadlessRun run = RunPlot(dir, args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<Point> points;
  std::istringstream lines(run.out);
  Point point{};
  while (lines >> point.x >> point.y) points.push_back(point);
  return points;
}

// "x,y x,y ..." of an SVG polyline.
std::vector<Point> ParsePoints(const std::string& text) {
  std::vector<Point> points;
  std::string spaced = text;
  std::replace(spaced.begin(), spaced.end(), ',', ' ');
  std::istringstream in(spaced);
  Point point{};
  while (in >> point.x >> point.y) points.push_back(point);
  return points;
}

std::string Attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return "";
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// The polylines of the curve drawn in `stroke` in document order, each a list of vertices.
void CollectCurve(xmlNode* node, std::vector<std::vector<Point>>& paths,
                  const std::string& stroke = kCurveStroke) {
  for (; node != nullptr; node = node->next) {
    if (node->type == XML_ELEMENT_NODE &&
        xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>("polyline")) == 0 &&
        Attribute(node, "stroke") == stroke) {
      paths.push_back(ParsePoints(Attribute(node, "points")));
    }
    CollectCurve(node->children, paths, stroke);
  }
}

// The polylines drawn in `stroke` and the texts of the SVG at `path`.
struct SvgDrawing {
  std::vector<std::vector<Point>> paths;
  std::vector<std::string> texts;

  bool HasText(const std::string& text) const {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};
SvgDrawing ReadSvgDrawing(const std::string& path, const std::string& stroke) {
  SvgDrawing drawing;
  xmlDoc* document = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOWARNING);
  EXPECT_NE(document, nullptr) << "not well-formed XML";
  if (document == nullptr) return drawing;
  CollectCurve(xmlDocGetRootElement(document), drawing.paths, stroke);
  xmlFreeDoc(document);
  drawing.texts = e2e::SvgTexts(path);
  return drawing;
}

double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  const double t =
      length == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

struct SvgSize {
  std::string width, height;
};

// Parses the SVG, checks that it is well-formed XML, and returns the curve's vertices joined.
std::vector<Point> ReadSvgCurve(const std::string& path, SvgSize& size, std::size_t& pathCount) {
  xmlDoc* document = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOWARNING);
  EXPECT_NE(document, nullptr) << "not well-formed XML";
  if (document == nullptr) return {};
  xmlNode* root = xmlDocGetRootElement(document);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(root->name)), "svg");
  size = {Attribute(root, "width"), Attribute(root, "height")};
  std::vector<std::vector<Point>> paths;
  CollectCurve(root, paths);
  xmlFreeDoc(document);
  pathCount = paths.size();
  std::vector<Point> joined;
  for (const std::vector<Point>& points : paths) {
    for (std::size_t k = 0; k < points.size(); ++k) {
      // Each path after the first starts where the one before ended.
      if (k == 0 && !joined.empty() && std::fabs(points[0].x - joined.back().x) < 1e-9 &&
          std::fabs(points[0].y - joined.back().y) < 1e-9) {
        continue;
      }
      joined.push_back(points[k]);
    }
  }
  return joined;
}

// Checks an SVG curve against the file's points: its vertices run left to right from the first
// point to the last, each of them one of the points mapped to the page (to PLplot's rounding of
// page coordinates, within a twentieth of a unit), and every point lies near the line drawn: within
// that rounding of it, and a twentieth more for the points the drawing leaves out.
void ExpectCurveMatches(const std::vector<Point>& vertices, const std::vector<Point>& points) {
  ASSERT_GE(vertices.size(), 2u);
  ASSERT_LE(vertices.size(), points.size());
  for (std::size_t k = 1; k < vertices.size(); ++k) {
    ASSERT_GT(vertices[k].x, vertices[k - 1].x) << "paths out of order at vertex " << k;
  }
  constexpr double kRounding = 0.05, kLeftOut = 0.05;
  // x on the page from the first and last points, which are always drawn.
  const Point first = vertices.front(), last = vertices.back();
  const auto pageX = [&](double x) {
    return first.x +
           (x - points.front().x) / (points.back().x - points.front().x) * (last.x - first.x);
  };
  // Each vertex is the next point at its x.
  std::vector<std::size_t> matched;
  std::size_t next = 0;
  for (const Point& vertex : vertices) {
    while (next < points.size() && std::fabs(pageX(points[next].x) - vertex.x) > kRounding) ++next;
    ASSERT_LT(next, points.size()) << "vertex at x " << vertex.x << " is no point's";
    matched.push_back(next++);
  }
  // y on the page fitted through the vertices' points (least squares).
  double meanY = 0, meanPage = 0;
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    meanY += points[matched[k]].y / static_cast<double>(vertices.size());
    meanPage += vertices[k].y / static_cast<double>(vertices.size());
  }
  double covariance = 0, variance = 0;
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    covariance += (points[matched[k]].y - meanY) * (vertices[k].y - meanPage);
    variance += (points[matched[k]].y - meanY) * (points[matched[k]].y - meanY);
  }
  const double factor = variance == 0 ? 0 : covariance / variance;
  const auto toPage = [&](Point p) { return Point{pageX(p.x), meanPage + (p.y - meanY) * factor}; };
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    ASSERT_NEAR(toPage(points[matched[k]]).y, vertices[k].y, kRounding) << "vertex " << k;
  }
  for (std::size_t k = 0; k < points.size(); ++k) {
    double nearest = 1e300;
    for (std::size_t s = 0; s + 1 < vertices.size(); ++s) {
      nearest =
          std::min(nearest, DistanceToSegment(toPage(points[k]), vertices[s], vertices[s + 1]));
    }
    ASSERT_LE(nearest, kLeftOut + 2 * kRounding) << "point " << k << " is off the drawn line";
  }
}

TEST(ExprplotExport, TheSvgCurveFollowsTheFilesPointsInOrder) {
  e2e::TempDir dir;
  Tabulate(dir, "SIN(X)*X\n-6\n6\n800\n");
  const e2e::HeadlessRun run = RunPlot(dir, {"--svg", "ki.svg"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  SvgSize size;
  std::size_t paths = 0;
  const std::vector<Point> vertices = ReadSvgCurve(dir.File("ki.svg"), size, paths);
  EXPECT_EQ(size.width, "800pt");
  EXPECT_EQ(size.height, "600pt");
  const std::vector<Point> points = FilePoints(dir);
  ExpectCurveMatches(vertices, points);
  EXPECT_LT(vertices.size(), points.size() / 2) << "the points near the line are left out";
}

TEST(ExprplotExport, TheSvgOfAFewPointsAndAGivenSize) {
  e2e::TempDir dir;
  Tabulate(dir, "x*x\n-1\n1\n5\n");
  const e2e::HeadlessRun run =
      RunPlot(dir, {"--svg", "ki.svg", "--size", "400x300", "--title", "Parabola <&> #1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  SvgSize size;
  std::size_t paths = 0;
  const std::vector<Point> vertices = ReadSvgCurve(dir.File("ki.svg"), size, paths);
  EXPECT_EQ(size.width, "400pt");
  EXPECT_EQ(size.height, "300pt");
  ExpectCurveMatches(vertices, FilePoints(dir));
}

// The second curve's colour (exprplot/export.cpp).
constexpr const char* kSecondCurveStroke = "#D04020";

TEST(ExprplotExport, SeveralExpressionsAreSeveralCurvesWithALegend) {
  e2e::TempDir dir;
  const e2e::HeadlessRun run = RunPlot(
      dir, {"-e", "sin(x)", "-e", "cos(x)", "--interval", "-pi", "pi", "50", "--svg", "ki.svg"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* stroke : {kCurveStroke, kSecondCurveStroke}) {
    SCOPED_TRACE(stroke);
    const SvgDrawing drawing = ReadSvgDrawing(dir.File("ki.svg"), stroke);
    // The curve, and its line in the legend.
    ASSERT_EQ(drawing.paths.size(), 2u);
    const std::string expression = stroke == kCurveStroke ? "sin(x)" : "cos(x)";
    ExpectCurveMatches(drawing.paths[0],
                       FilePoints(dir, {"-e", expression, "--interval", "-pi", "pi", "50"}));
    EXPECT_EQ(drawing.paths[1].size(), 2u);
    EXPECT_TRUE(drawing.HasText("sin(x), cos(x)")) << "the default title";
    EXPECT_TRUE(drawing.HasText("sin(x)"));
    EXPECT_TRUE(drawing.HasText("cos(x)"));
  }
}

TEST(ExprplotExport, APointWithoutValueIsAGapInTheCurve) {
  e2e::TempDir dir;
  const e2e::HeadlessRun run =
      RunPlot(dir, {"-e", "sqrt(x)", "--interval", "-1", "1", "200", "--svg", "g.svg"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "exprplot: sqrt(x): at x = -1.0000000000E+00: Square root of a negative!\n");
  const SvgDrawing drawing = ReadSvgDrawing(dir.File("g.svg"), kCurveStroke);
  ASSERT_FALSE(drawing.paths.empty());
  EXPECT_TRUE(drawing.HasText("sqrt(x)"));
  // The points x = -1 + k * 2/199 from k = 100 on are drawn: the curve runs from where point 100
  // lies on the same x axis without a gap, to its end.
  ASSERT_EQ(RunPlot(dir, {"-e", "x", "--interval", "-1", "1", "200", "--svg", "full.svg"}).exitCode,
            0);
  const std::vector<std::vector<Point>> full =
      ReadSvgDrawing(dir.File("full.svg"), kCurveStroke).paths;
  ASSERT_FALSE(full.empty());
  const double left = full.front().front().x, right = full.back().back().x;
  EXPECT_NEAR(drawing.paths.front().front().x, left + (right - left) * 100 / 199, 0.02);
  EXPECT_NEAR(drawing.paths.back().back().x, right, 0.02);
  // A straight line needs its ends and a point in every 33 (a segment's longest span).
  std::size_t straight = 0;
  for (const std::vector<Point>& path : full) straight += path.size();
  EXPECT_EQ(straight, 8u);
}

TEST(ExprplotExport, TheAxesOfAComputedGridCarryItsRanges) {
  e2e::TempDir dir;
  const e2e::HeadlessRun run =
      RunPlot(dir, {"-e", "x*y", "--grid", "0", "10", "11", "100", "200", "11", "--svg", "m.svg"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const SvgDrawing drawing = ReadSvgDrawing(dir.File("m.svg"), kCurveStroke);
  for (const char* label : {"0", "10", "100", "200", "x*y"}) {
    EXPECT_TRUE(drawing.HasText(label)) << label;
  }
  EXPECT_FALSE(drawing.HasText("11")) << "no axis counts the grid points";
}

struct PngImage {
  unsigned width = 0, height = 0;
  std::vector<unsigned char> rgb;  // 3 bytes per pixel
};

PngImage ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  PngImage result;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return result;
  image.format = PNG_FORMAT_RGB;
  result.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr)) return result;
  result.width = image.width;
  result.height = image.height;
  return result;
}

// The share of pixels that are not the white background.
double DrawnShare(const PngImage& image) {
  std::size_t drawn = 0;
  for (std::size_t k = 0; k + 2 < image.rgb.size(); k += 3) {
    drawn += image.rgb[k] != 255 || image.rgb[k + 1] != 255 || image.rgb[k + 2] != 255;
  }
  return static_cast<double>(drawn) / static_cast<double>(image.rgb.size() / 3);
}

bool HasCurveColour(const PngImage& image) {
  for (std::size_t k = 0; k + 2 < image.rgb.size(); k += 3) {
    if (image.rgb[k] == 0x1F && image.rgb[k + 1] == 0x5F && image.rgb[k + 2] == 0xBF) return true;
  }
  return false;
}

TEST(ExprplotExport, ExprcalcsIntervalBecomesAPng) {
  e2e::TempDir dir;
  Tabulate(dir, "x*x\n-1\n1\n41\n");
  const e2e::HeadlessRun run = RunPlot(dir, {"--png", "ki.png"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const PngImage image = ReadPng(dir.File("ki.png"));
  EXPECT_EQ(image.width, 800u);
  EXPECT_EQ(image.height, 600u);
  EXPECT_EQ(image.rgb[0], 255) << "a white background";
  EXPECT_GT(DrawnShare(image), 0.005);
  EXPECT_LT(DrawnShare(image), 0.2);
  EXPECT_TRUE(HasCurveColour(image));
}

TEST(ExprplotExport, ExprcalcsGridBecomesAShadedMapOrASurface) {
  e2e::TempDir dir;
  Tabulate(dir, "X*Y\n-1\n1\n30\n-1\n1\n30\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--png", "ki.png", "--size", "640x480", "--x", "-1:1"},
        std::vector<std::string>{"--png", "ki.png", "--size", "640x480", "--surface"}}) {
    SCOPED_TRACE(args.back());
    const e2e::HeadlessRun run = RunPlot(dir, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const PngImage image = ReadPng(dir.File("ki.png"));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    EXPECT_GT(DrawnShare(image), 0.1) << "the map or the surface fills much of the page";
  }
}

TEST(ExprplotExport, ThePdfHasOnePageOfTheGivenSize) {
  e2e::TempDir dir;
  Tabulate(dir, "x*x\n-1\n1\n41\n");
  const e2e::HeadlessRun run = RunPlot(dir, {"--pdf", "ki.pdf", "--size", "500x400"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const e2e::HeadlessRun info = e2e::RunHeadless("/usr/bin/pdfinfo", "", {dir.File("ki.pdf")});
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Page size:       500 x 400 pts"), std::string::npos) << info.out;
}

// What an SVG says beyond its curve: its <title>, the texts drawn, the stroke widths of the
// curve's colour and of the frame's, the font sizes, and the fills of the map's shades.
struct SvgFacts {
  std::string title;
  std::vector<std::string> texts;
  std::vector<double> curveWidths, frameWidths, fontSizes;
  std::vector<std::string> fills;
};

constexpr const char* kFrameStroke = "#202020";

void CollectFacts(xmlNode* node, SvgFacts& facts) {
  for (; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    const std::string name = reinterpret_cast<const char*>(node->name);
    if (name == "title" || name == "text") {
      xmlChar* content = xmlNodeGetContent(node);
      (name == "title" ? facts.title : facts.texts.emplace_back()) =
          reinterpret_cast<const char*>(content);
      xmlFree(content);
      if (name == "text") facts.fontSizes.push_back(std::stod(Attribute(node, "font-size")));
      continue;
    }
    const std::string stroke = Attribute(node, "stroke"), width = Attribute(node, "stroke-width");
    if (name == "polyline" && stroke == kCurveStroke) facts.curveWidths.push_back(std::stod(width));
    if (name == "polyline" && stroke == kFrameStroke) facts.frameWidths.push_back(std::stod(width));
    const std::string fill = Attribute(node, "fill");
    if (name == "polyline" && !fill.empty() && fill != "none" && fill != kFrameStroke) {
      facts.fills.push_back(fill);
    }
    CollectFacts(node->children, facts);
  }
}

SvgFacts ReadSvgFacts(const std::string& path) {
  SvgFacts facts;
  xmlDoc* document = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOWARNING);
  EXPECT_NE(document, nullptr) << "not well-formed XML";
  if (document == nullptr) return facts;
  CollectFacts(xmlDocGetRootElement(document), facts);
  xmlFreeDoc(document);
  return facts;
}

bool HasText(const SvgFacts& facts, const std::string& text) {
  return std::find(facts.texts.begin(), facts.texts.end(), text) != facts.texts.end();
}

TEST(ExprplotExport, TheSvgCarriesItsTitleAndTheDefaultIsTheBaseName) {
  e2e::TempDir dir;
  Tabulate(dir, "x*x\n-1\n1\n5\n");
  ASSERT_EQ(mkdir(dir.File("al").c_str(), 0755), 0);
  ASSERT_EQ(std::rename(dir.File("munka1.tmp").c_str(), dir.File("al/munka1.tmp").c_str()), 0);
  struct Case {
    std::vector<std::string> args;
    std::string title;
  };
  const Case cases[] = {
      {{"--svg", "ki.svg", "al/munka1.tmp"}, "munka1.tmp"},
      {{"--svg", "ki.svg", "--title", "Parabola <&> #1", "./al/munka1.tmp"}, "Parabola <&> #1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const e2e::HeadlessRun run = RunPlot(dir, c.args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const SvgFacts facts = ReadSvgFacts(dir.File("ki.svg"));
    EXPECT_EQ(facts.title, c.title);
    EXPECT_TRUE(HasText(facts, c.title)) << "and it is drawn on the page";
  }
}

TEST(ExprplotExport, LinesAndFontsScaleWithTheSize) {
  e2e::TempDir dir;
  Tabulate(dir, "SIN(X)\n0\n6\n100\n");
  ASSERT_EQ(RunPlot(dir, {"--svg", "kicsi.svg"}).exitCode, 0);
  ASSERT_EQ(RunPlot(dir, {"--svg", "nagy.svg", "--size", "1600x1200"}).exitCode, 0);
  const SvgFacts small = ReadSvgFacts(dir.File("kicsi.svg"));
  const SvgFacts large = ReadSvgFacts(dir.File("nagy.svg"));
  ASSERT_FALSE(small.curveWidths.empty());
  ASSERT_FALSE(small.frameWidths.empty());
  ASSERT_FALSE(small.fontSizes.empty());
  EXPECT_DOUBLE_EQ(small.curveWidths.front(), 1.5);
  EXPECT_DOUBLE_EQ(large.curveWidths.front(), 3.0);
  EXPECT_DOUBLE_EQ(small.frameWidths.front(), 1.0);
  EXPECT_DOUBLE_EQ(large.frameWidths.front(), 2.0);
  EXPECT_NEAR(large.fontSizes.front() / small.fontSizes.front(), 2.0, 0.1);

  // In the PNG the curve takes twice the ink: the darkness summed down a column it crosses.
  ASSERT_EQ(RunPlot(dir, {"--png", "kicsi.png"}).exitCode, 0);
  ASSERT_EQ(RunPlot(dir, {"--png", "nagy.png", "--size", "1600x1200"}).exitCode, 0);
  const auto curveInk = [](const PngImage& image, unsigned column) {
    double ink = 0;
    for (unsigned row = 0; row < image.height; ++row) {
      const std::size_t at = (static_cast<std::size_t>(row) * image.width + column) * 3;
      if (image.rgb[at + 2] > image.rgb[at] + 0x10) ink += (255.0 - image.rgb[at]) / 255.0;
    }
    return ink;
  };
  const double thin = curveInk(ReadPng(dir.File("kicsi.png")), 300);
  const double thick = curveInk(ReadPng(dir.File("nagy.png")), 600);
  EXPECT_GT(thin, 0.5);
  EXPECT_NEAR(thick / thin, 2.0, 0.4) << thin << " and " << thick;
}

TEST(ExprplotExport, PlainAxisLabelsWithoutAFactorInTheMiddleRange) {
  e2e::TempDir dir;
  Tabulate(dir, "SIN(X)*COS(Y)\n-3.1416\n3.1416\n30\n-3.1416\n3.1416\n30\n");
  ASSERT_EQ(RunPlot(dir, {"--svg", "ki.svg", "--surface", "--x", "-3.1416:3.1416"}).exitCode, 0);
  const SvgFacts surface = ReadSvgFacts(dir.File("ki.svg"));
  for (const char* label : {"-0.5", "0.0", "0.5", "-2", "2"}) {
    EXPECT_TRUE(HasText(surface, label)) << label;
  }
  for (const std::string& text : surface.texts) {
    EXPECT_EQ(text.find("x10"), std::string::npos) << "no separate factor: " << text;
  }
  // Beyond 10^4 PLplot's own labels with their factor stay.
  Tabulate(dir, "X*1000000\n0\n1\n3\n");
  ASSERT_EQ(RunPlot(dir, {"--svg", "nagy.svg", "munka1.tmp"}).exitCode, 0);
  const SvgFacts large = ReadSvgFacts(dir.File("nagy.svg"));
  EXPECT_TRUE(std::any_of(large.texts.begin(), large.texts.end(), [](const std::string& text) {
    return text.find("x10") == 0 || text.find("(x10") == 0;
  }));
}

TEST(ExprplotExport, TheMapHasTheScreensSevenLevelsAndBounds) {
  e2e::TempDir dir;
  Tabulate(dir, "SIN(X)*COS(Y)\n-3.1416\n3.1416\n30\n-3.1416\n3.1416\n30\n");
  ASSERT_EQ(RunPlot(dir, {"--svg", "ki.svg"}).exitCode, 0);
  const SvgFacts map = ReadSvgFacts(dir.File("ki.svg"));
  std::vector<std::string> fills = map.fills;
  std::sort(fills.begin(), fills.end());
  fills.erase(std::unique(fills.begin(), fills.end()), fills.end());
  fills.erase(std::remove(fills.begin(), fills.end(), "#FFFFFF"), fills.end());
  EXPECT_EQ(fills.size(), 7u);
  // The colour bar is labelled with the bounds of the screen's seven bins, at one precision.
  for (const char* bound : {"-0.99853", "-0.71324", "-0.42794", "-0.14265", "0.14265", "0.42794",
                            "0.71324", "0.99853"}) {
    EXPECT_TRUE(HasText(map, bound)) << bound;
  }
}

// A filled shape of an SVG: its colour, its extent, and whether the frame came before it (the
// colour bar's) or not (the map's). PLplot draws in coordinates with y upwards (its group's
// transform turns the page).
struct SvgFill {
  std::string colour;
  double left, right, bottom, top;
  bool afterFrame;
  std::vector<Point> outline;

  // Whether (x, y) lies inside the outline (a ray to the right crosses it an odd number of times).
  bool Covers(double x, double y) const {
    bool inside = false;
    for (std::size_t k = 0, previous = outline.size() - 1; k < outline.size(); previous = k++) {
      const Point a = outline[k], b = outline[previous];
      if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) {
        inside = !inside;
      }
    }
    return inside;
  }
};

void CollectFills(xmlNode* node, std::vector<SvgFill>& fills, bool& framed) {
  for (; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>("polyline")) == 0) {
      const std::string fill = Attribute(node, "fill");
      if (Attribute(node, "stroke") == kFrameStroke) framed = true;
      if (!fill.empty() && fill != "none" && fill != "#FFFFFF") {
        SvgFill box{fill, 1e300, -1e300, 1e300, -1e300, framed, {}};
        box.outline = ParsePoints(Attribute(node, "points"));
        for (const Point& point : box.outline) {
          box.left = std::min(box.left, point.x);
          box.right = std::max(box.right, point.x);
          box.bottom = std::min(box.bottom, point.y);
          box.top = std::max(box.top, point.y);
        }
        fills.push_back(box);
      }
    }
    CollectFills(node->children, fills, framed);
  }
}

std::vector<SvgFill> ReadFills(const std::string& path) {
  std::vector<SvgFill> fills;
  xmlDoc* document = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOWARNING);
  EXPECT_NE(document, nullptr) << "not well-formed XML";
  if (document == nullptr) return fills;
  bool framed = false;
  CollectFills(xmlDocGetRootElement(document), fills, framed);
  xmlFreeDoc(document);
  return fills;
}

// The map shows each grid point's cell in its level's colour, as the screen does: z = x over 7
// columns puts each column in a level of its own, in the colour bar's order from its bottom up;
// z = x + y over 7 x 7 points makes levels of staircase outlines (0..12 in 7 bins), and
// z = |x - 3| - y levels that fork. A row without
// values (y = 1 divides by zero) is left blank. What shows at a point is the last fill drawn over
// it.
TEST(ExprplotExport, TheMapShowsTheGridsCellsInTheirLevelsColours) {
  struct Case {
    const char* expression;
    int rows;
    int (*level)(int i, int j);  // -1: blank
  };
  const Case cases[] = {
      {"x+0*y", 3, [](int i, int) { return i; }},
      {"x+0/(y-1)", 3, [](int i, int j) { return j == 1 ? -1 : i; }},
      {"x+y", 7, [](int i, int j) { return std::min(6, (i + j) * 7 / 12); }},
      // -6..3: each level's cells part into two above a row where they were one.
      {"abs(x-3)-y", 7,
       [](int i, int j) { return std::min(6, (std::abs(i - 3) - j + 6) * 7 / 9); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    e2e::TempDir dir;
    const std::string top = std::to_string(c.rows - 1), rows = std::to_string(c.rows);
    const e2e::HeadlessRun run = RunPlot(
        dir, {"-e", c.expression, "--grid", "0", "6", "7", "0", top, rows, "--svg", "m.svg"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<SvgFill> fills = ReadFills(dir.File("m.svg"));
    std::vector<SvgFill> map, bar;
    for (const SvgFill& fill : fills) (fill.afterFrame ? bar : map).push_back(fill);
    ASSERT_FALSE(map.empty());
    double left = 1e300, right = -1e300, bottom = 1e300, high = -1e300;
    for (const SvgFill& fill : map) {
      left = std::min(left, fill.left);
      right = std::max(right, fill.right);
      bottom = std::min(bottom, fill.bottom);
      high = std::max(high, fill.top);
    }
    // The colour shown by the cell of grid point (i, j), a little inside the map at its edges;
    // empty where nothing is drawn.
    const auto shown = [&](int i, int j) {
      const double x = std::clamp(left + (right - left) * i / 6, left + 1, right - 1);
      const double y =
          std::clamp(bottom + (high - bottom) * j / (c.rows - 1), bottom + 1, high - 1);
      std::string colour;
      for (const SvgFill& fill : map) {
        if (fill.Covers(x, y)) colour = fill.colour;
      }
      return colour;
    };
    // The bar's colours from the bottom up, each once.
    std::sort(bar.begin(), bar.end(), [](const SvgFill& a, const SvgFill& b) {
      return a.bottom + a.top < b.bottom + b.top;
    });
    std::vector<std::string> barColours;
    for (const SvgFill& fill : bar) {
      if (barColours.empty() || barColours.back() != fill.colour) barColours.push_back(fill.colour);
    }
    ASSERT_EQ(barColours.size(), 7u);
    for (int i = 0; i < 7; ++i) {
      for (int j = 0; j < c.rows; ++j) {
        SCOPED_TRACE("cell " + std::to_string(i) + ", " + std::to_string(j));
        const int level = c.level(i, j);
        EXPECT_EQ(shown(i, j), level < 0 ? "" : barColours[static_cast<std::size_t>(level)]);
      }
    }
  }
}

TEST(ExprplotExport, ForceFormatWritesTheNamedFileInTheGivenFormat) {
  e2e::TempDir dir;
  Tabulate(dir, "x*x\n-1\n1\n5\n");
  EXPECT_EQ(RunPlot(dir, {"--png", "ki.svg"}).exitCode, 64);
  EXPECT_FALSE(dir.Exists("ki.svg"));
  const e2e::HeadlessRun run = RunPlot(dir, {"--png", "ki.svg", "--force-format"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(dir.Read("ki.svg").substr(0, 8), "\x89PNG\r\n\x1A\n");
}

TEST(ExprplotExport, AFailedExportLeavesTheOldFile) {
  e2e::TempDir dir;
  dir.Write("munka1.tmp",
            "2\r\n 0.0000000000E+00\r\n 1.0000000000E+00\r\n 1.0000000000E+00\r\nx\r\n");
  dir.Write("ki.svg", "old");
  const e2e::HeadlessRun run = RunPlot(dir, {"--svg", "ki.svg"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "exprplot: munka1.tmp, line 5: not a number in the 17-character form: 'x'; the form is "
            "' 1.2345000000E+03'\n");
  EXPECT_EQ(dir.Read("ki.svg"), "old");
}

}  // namespace

// exprplot finds its export module only where it installs it or beside itself: a copy elsewhere
// says which file it lacks, leaves the output as it was, and still shows the plot on the screen.
TEST(ExprplotExport, WithoutItsModuleAnExportSaysWhichFileItLacks) {
  e2e::TempDir dir;
  Tabulate(dir, "x*x\n-1\n1\n5\n");
  dir.Write("ki.svg", "old");
  const std::string copy = dir.File("exprplot");
  std::filesystem::copy_file(EXPRPLOT_BIN, copy);
  e2e::HeadlessRun run =
      e2e::RunHeadless(copy, "", {"--lang", "en", "--svg", "ki.svg", "munka1.tmp"}, dir.path());
  EXPECT_EQ(run.exitCode, 1);
  const std::string lead = "exprplot: cannot load the export module " + dir.path() + "/../lib/";
  const std::string end = "/exprworkbench/exprplot-export.so: No such file or directory\n";
  EXPECT_TRUE(run.err.starts_with(lead) && run.err.ends_with(end)) << run.err;
  EXPECT_EQ(dir.Read("ki.svg"), "old");
  run = e2e::RunHeadless(copy, "\x1B", {"munka1.tmp"}, dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
}
