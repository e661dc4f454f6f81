// Drawing a work file with PLplot into a pending file.
//
// Steps: the output file is opened (a PendingFile beside the target), PLplot's standard error is
// turned to /dev/null, PLplot gets a stream that writes to the pending file's descriptor and notes
// any failure, the plot is drawn and PLplot ended; only when no write failed and PLplot reported
// nothing is the file committed.
#include "exprplot/export.h"

#include <fcntl.h>
#include <plplot.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "exprplot/plot_scale.h"
#include "exprplot/plot_text.h"
#include "system/messages.h"
#include "system/safe_write.h"

namespace plot {

namespace {

constexpr PLINT kBackgroundIndex = 0;
constexpr PLINT kAxisIndex = 1;
constexpr PLINT kCurveIndex = 2;
// The colours of the second and later curves (red, green, blue), from cmap0 index
// kMoreCurvesIndex on; a curve beyond them takes them again.
constexpr PLINT kMoreCurvesIndex = 3;
constexpr std::uint8_t kMoreCurveColours[][3] = {{0xD0, 0x40, 0x20}, {0x20, 0x90, 0x30},
                                                 {0x90, 0x30, 0xA0}, {0xC0, 0x80, 0x00},
                                                 {0x10, 0x90, 0xA0}, {0x60, 0x60, 0x60}};
// Room above and below the curve, as a share of its height.
constexpr double kCurveMargin = 0.05;
// The page whose lines are drawn at their given widths; a larger page scales them as PLplot
// scales the fonts, by the mean of its sides.
constexpr double kReferenceSides = 800 + 600;
constexpr double kFrameWidth = 1.0;
constexpr double kCurveWidth = 1.5;
// About this many major ticks along an axis.
constexpr int kTickTarget = 4;
// An axis whose largest label lies in this range is labelled by us, in plain decimals; PLplot's
// own labels elsewhere (which carry a separate "(x10^n)" factor when they need one).
constexpr double kPlainLabelLow = 1e-3;
constexpr double kPlainLabelHigh = 1e4;
// The bytes first kept for an SVG, which a curve or a map of the common sizes fits in.
constexpr std::size_t kSvgRoom = 64 * 1024;

// "cannot write PATH: REASON" in the messages' language.
std::string CannotWrite(const std::string& path, std::string_view reason) {
  return con::FillMessage(con::MessageText("cannot write {1}: {2}"), {path, reason});
}

// What the export in progress needs in PLplot's callbacks, which take no context of their own.
struct ActiveExport {
  con::PendingFile file;
  int savedError = -1;  // the real standard error, while PLplot's goes to /dev/null
  int writeError = 0;   // errno of the first failed write
  std::string aborted;  // PLplot's first complaint
  std::string target;
  bool buffered = false;  // SVG: the bytes are kept until the end, for the title to go in
  std::string bytes;
};
ActiveExport* gActive = nullptr;

// The stream PLplot writes to: every write goes straight to the pending file's descriptor.
ssize_t WriteToPending(void* cookie, const char* bytes, size_t size) {
  auto* active = static_cast<ActiveExport*>(cookie);
  if (active->writeError != 0) return -1;
  if (active->buffered) {
    active->bytes.append(bytes, size);
    return static_cast<ssize_t>(size);
  }
  if (!con::WriteAll(active->file.Descriptor(), std::string_view(bytes, size))) {
    active->writeError = errno != 0 ? errno : EIO;
    return -1;
  }
  return static_cast<ssize_t>(size);
}
// PLplot closes the stream it was given; the descriptor stays the pending file's.
int CloseStream(void*) {
  return 0;
}

FILE* OpenStream(ActiveExport& active) {
  cookie_io_functions_t functions{};
  functions.write = WriteToPending;
  functions.close = CloseStream;
  return fopencookie(&active, "w", functions);
}

void RestoreStandardError(ActiveExport& active) {
  if (active.savedError < 0) return;
  dup2(active.savedError, STDERR_FILENO);
  close(active.savedError);
  active.savedError = -1;
}

void SilenceStandardError(ActiveExport& active) {
  const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (sink < 0) return;
  active.savedError = dup(STDERR_FILENO);
  dup2(sink, STDERR_FILENO);
  close(sink);
}

// PLplot's fatal error: it would print and exit; we say it our way and leave no file.
int OnPlplotExit(const char* message) {
  if (gActive != nullptr) {
    gActive->file.Abandon();
    RestoreStandardError(*gActive);
    const std::string line = std::string(kProgramName) + ": " +
                             con::FillMessage(con::MessageText("cannot draw {1}: PLplot: {2}"),
                                              {gActive->target, message}) +
                             "\n";
    (void)con::WriteAll(STDERR_FILENO, line);
  }
  _exit(1);
}

void OnPlplotAbort(const char* message) {
  if (gActive != nullptr && gActive->aborted.empty()) gActive->aborted = message;
}

const char* DeviceOf(OutputKind kind) {
  switch (kind) {
    case OutputKind::okPng:
      return "pngcairo";
    case OutputKind::okPdf:
      return "pdfcairo";
    default:
      return "svg";
  }
}

bool HasDevice(const char* device) {
  constexpr int kMaxDevices = 128;
  const char* menuTexts[kMaxDevices] = {};
  const char* deviceNames[kMaxDevices] = {};
  const char** menu = menuTexts;
  const char** names = deviceNames;
  int count = kMaxDevices;  // in: room in the arrays; out: the number of devices
  plgDevs(&menu, &names, &count);
  for (int k = 0; k < count; ++k) {
    if (std::strcmp(names[k], device) == 0) return true;
  }
  return false;
}

// How the labels of one axis are made: PLplot's own, or ours ("o" in the axis's options) as plain
// decimals at the places of the tick step, or as the texts of given values (the colour bar's level
// bounds, at one precision).
struct AxisLabels {
  bool ours = false;
  double step = 0;
  int decimals = 0;
  std::vector<double> values;
  std::vector<std::string> texts;
};
// By PLplot's axis numbers (PL_X_AXIS, PL_Y_AXIS, PL_Z_AXIS) less one; PLplot's label callback
// has this as its data.
std::array<AxisLabels, 3> gAxisLabels;

// PLplot's label callback: the label of `value` on `axis` into `label` (room for `length` bytes).
void WriteAxisLabel(PLINT axis, PLFLT value, char* label, PLINT length, PLPointer data) {
  const auto& all = *static_cast<const std::array<AxisLabels, 3>*>(data);
  const AxisLabels& labels = all[static_cast<std::size_t>(std::clamp(axis, 1, 3) - 1)];
  std::string text;
  if (!labels.texts.empty()) {
    std::size_t nearest = 0;
    for (std::size_t k = 1; k < labels.values.size(); ++k) {
      if (std::fabs(labels.values[k] - value) < std::fabs(labels.values[nearest] - value)) {
        nearest = k;
      }
    }
    text = labels.texts[nearest];
  } else {
    if (std::fabs(value) < labels.step * 1e-6) value = 0;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", labels.decimals, value);
    text = digits;
  }
  std::snprintf(label, static_cast<std::size_t>(std::max(length, 1)), "%s", text.c_str());
}

bool IsPlainLabel(double largest) {
  return largest >= kPlainLabelLow && largest <= kPlainLabelHigh;
}

// The ticks of an axis over `range`: their step (for PLplot, which puts them at its multiples),
// and the labels, ours when the largest lies in the plain range.
AxisLabels PlanAxis(ValueRange range) {
  AxisLabels labels;
  double largest = 0;
  for (const double tick : RoundTicks(range, kTickTarget, labels.step)) {
    largest = std::max(largest, std::fabs(tick));
  }
  labels.ours = IsPlainLabel(largest);
  labels.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(labels.step) + 1e-9)));
  return labels;
}

// The axis options of PLplot with "o" for our labels.
std::string AxisOptions(const char* options, const AxisLabels& labels) {
  return std::string(options) + (labels.ours ? "o" : "");
}

// The page's lines at `width` scaled to its size.
void SetLineWidth(double width, double scale) {
  plwidth(width * scale);
}

// The cmap0 index of curve `curve`'s colour: kCurveIndex for the first, then the others in turn.
PLINT CurveColourIndex(int curve) {
  if (curve == 0) return kCurveIndex;
  return kMoreCurvesIndex + (curve - 1) % static_cast<PLINT>(std::size(kMoreCurveColours));
}

void SetCurveColours() {
  plscol0(kCurveIndex, kCurveRed, kCurveGreen, kCurveBlue);
  for (std::size_t k = 0; k < std::size(kMoreCurveColours); ++k) {
    const auto& [red, green, blue] = kMoreCurveColours[k];
    plscol0(kMoreCurvesIndex + static_cast<PLINT>(k), red, green, blue);
  }
}

// How far a curve's point may lie from the line drawn past it, in the page's units (pixels or
// points), and be left out: a twentieth, well below what a page shows, and below the SVG's own
// rounding of coordinates to hundredths plus the printing's noise, so that a curve of many
// points writes fewer of them.
constexpr double kLeftOutDistance = 0.05;

// Where the world's coordinates fall on the page of `width` x `height` units, as the current
// viewport and window place them: page = offset + world x factor on each axis.
struct PageMapping {
  double xOffset = 0, xFactor = 1, yOffset = 0, yFactor = 1;
};
PageMapping CurrentPageMapping(int width, int height) {
  PLFLT left = 0, right = 1, bottom = 0, top = 1;
  PLFLT xLow = 0, xHigh = 1, yLow = 0, yHigh = 1;
  plgvpd(&left, &right, &bottom, &top);
  plgvpw(&xLow, &xHigh, &yLow, &yHigh);
  PageMapping mapping;
  mapping.xFactor = (right - left) * width / (xHigh - xLow);
  mapping.xOffset = left * width - xLow * mapping.xFactor;
  mapping.yFactor = (top - bottom) * height / (yHigh - yLow);
  mapping.yOffset = bottom * height - yLow * mapping.yFactor;
  return mapping;
}

// One run of points between gaps: a line through the points it needs on the page, or a dot for
// a point alone.
void DrawCurveRun(std::vector<PLFLT>& xs, std::vector<PLFLT>& ys, const PageMapping& page) {
  if (xs.size() == 1) plpoin(1, xs.data(), ys.data(), 1);
  if (xs.size() < 2) return;
  std::vector<double> pageXs, pageYs;
  for (std::size_t k = 0; k < xs.size(); ++k) {
    pageXs.push_back(page.xOffset + xs[k] * page.xFactor);
    pageYs.push_back(page.yOffset + ys[k] * page.yFactor);
  }
  const std::vector<std::size_t> needed = NeededLinePoints(pageXs, pageYs, kLeftOutDistance);
  for (std::size_t k = 0; k < needed.size(); ++k) {
    xs[k] = xs[needed[k]];
    ys[k] = ys[needed[k]];
  }
  plline(static_cast<PLINT>(needed.size()), xs.data(), ys.data());
}

// One curve as lines through its runs of points between gaps.
void DrawCurvePieces(const WorkData& data, int curve, const std::vector<PLFLT>& xs,
                     const PageMapping& page) {
  std::vector<PLFLT> runX, runY;
  const auto drawRun = [&] {
    DrawCurveRun(runX, runY, page);
    runX.clear();
    runY.clear();
  };
  for (int point = 0; point < data.xCount; ++point) {
    if (data.IsGap(data.PointIndex(point, curve))) {
      drawRun();
      continue;
    }
    runX.push_back(xs[static_cast<std::size_t>(point)]);
    runY.push_back(data.Y(point, curve));
  }
  drawRun();
}

// The legend of several curves, in the upper right corner: a line in each curve's colour and its
// expression.
void DrawCurveLegend(const WorkData& data, double scale) {
  const auto count = static_cast<std::size_t>(data.CurveCount());
  std::vector<std::string> texts;
  std::vector<const char*> textPointers;
  std::vector<PLINT> options(count, PL_LEGEND_LINE), colours, textColours(count, kAxisIndex);
  std::vector<PLINT> styles(count, 1);
  std::vector<PLFLT> widths(count, kCurveWidth * scale);
  for (std::size_t curve = 0; curve < count; ++curve) {
    texts.push_back(EscapePlotText(data.labels[curve]));
    colours.push_back(CurveColourIndex(static_cast<int>(curve)));
  }
  for (const std::string& text : texts) textPointers.push_back(text.c_str());
  PLFLT width = 0, height = 0;
  SetLineWidth(kFrameWidth, scale);
  pllegend(&width, &height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX, 0, 0.0, 0.0, 0.08,
           kBackgroundIndex, kAxisIndex, 1, 0, 0, static_cast<PLINT>(count), options.data(), 1.0,
           0.9, 2.0, 0.0, textColours.data(), textPointers.data(), nullptr, nullptr, nullptr,
           nullptr, colours.data(), styles.data(), widths.data(), nullptr, nullptr, nullptr,
           nullptr);
}

// The values of the grid that are no gaps.
std::vector<double> PresentValues(const WorkData& data) {
  std::vector<double> values;
  for (std::size_t k = 0; k < data.numbers.size(); ++k) {
    if (!data.IsGap(k)) values.push_back(data.numbers[k]);
  }
  return values;
}

void DrawCurve(const WorkData& data, const PlotOptions& options, const std::string& title,
               double scale) {
  std::vector<PLFLT> xs, ys;
  for (int point = 0; point < data.xCount; ++point) xs.push_back(data.X(point));
  for (int curve = 0; curve < data.CurveCount(); ++curve) {
    for (int point = 0; point < data.xCount; ++point) {
      if (!data.IsGap(data.PointIndex(point, curve))) ys.push_back(data.Y(point, curve));
    }
  }
  const ValueRange x = FitRange(xs);
  ValueRange y = FitRange(ys);
  const double margin = (y.high / 2 - y.low / 2) * 2 * kCurveMargin;
  y = {y.low - margin, y.high + margin};
  gAxisLabels[0] = PlanAxis(x);
  gAxisLabels[1] = PlanAxis(y);
  plcol0(kAxisIndex);
  SetLineWidth(kFrameWidth, scale);
  plenv(x.low, x.high, y.low, y.high, 0, -2);
  // The frame, its ticks and labels, and the zero axes where 0 lies in range.
  plbox(AxisOptions("abcnst", gAxisLabels[0]).c_str(), gAxisLabels[0].step, 0,
        AxisOptions("abcnstv", gAxisLabels[1]).c_str(), gAxisLabels[1].step, 0);
  pllab("x", "f(x)", title.c_str());
  const PageMapping page = CurrentPageMapping(options.width, options.height);
  for (int curve = 0; curve < data.CurveCount(); ++curve) {
    plcol0(CurveColourIndex(curve));
    SetLineWidth(kCurveWidth, scale);
    DrawCurvePieces(data, curve, xs, page);
  }
  if (data.CurveCount() > 1) DrawCurveLegend(data, scale);
}

// The grid's values as PLplot's matrix: rows of z along Y for each X.
struct GridMatrix {
  std::vector<PLFLT> cells;
  std::vector<const PLFLT*> rows;
  std::vector<PLFLT> xs, ys;
};

// A gap's cell holds `gapValue`.
GridMatrix MatrixOf(const WorkData& data, const PlotOptions& options, PLFLT gapValue = 0) {
  GridMatrix matrix;
  const auto nx = static_cast<std::size_t>(data.xCount), ny = static_cast<std::size_t>(data.yCount);
  matrix.cells.resize(nx * ny);
  for (int i = 0; i < data.xCount; ++i) {
    for (int j = 0; j < data.yCount; ++j) {
      const std::size_t index = static_cast<std::size_t>(j) * nx + static_cast<std::size_t>(i);
      matrix.cells[static_cast<std::size_t>(i) * ny + static_cast<std::size_t>(j)] =
          data.IsGap(index) ? gapValue : data.Z(i, j);
    }
  }
  for (std::size_t i = 0; i < nx; ++i) matrix.rows.push_back(&matrix.cells[i * ny]);
  for (int i = 0; i < data.xCount; ++i) {
    matrix.xs.push_back(GridCoordinate(options.x, i, data.xCount));
  }
  for (int j = 0; j < data.yCount; ++j) {
    matrix.ys.push_back(GridCoordinate(options.y, j, data.yCount));
  }
  return matrix;
}

void SetColourMap() {
  // From dark blue over green and yellow to red, as the levels of the text screen's map rise.
  const PLFLT position[] = {0.0, 0.35, 0.65, 1.0};
  const PLFLT red[] = {0.1, 0.1, 0.95, 0.8};
  const PLFLT green[] = {0.1, 0.65, 0.85, 0.1};
  const PLFLT blue[] = {0.6, 0.35, 0.1, 0.1};
  plscmap1l(1, 4, position, red, green, blue, nullptr);
}

// The colour bar beside the map: a box in each level's colour from the lowest up, framed, with
// a tick at each bound and its value at one precision on the right, and "z" below.
void DrawColourBar(const std::vector<PLFLT>& levels, double scale) {
  plvpor(0.814, 0.842, 0.228, 0.838);
  plwind(0, 1, 0, kMapLevels);
  for (int level = 0; level < kMapLevels; ++level) {
    plcol1(static_cast<PLFLT>(level) / (kMapLevels - 1));
    const PLFLT xs[] = {0, 1, 1, 0};
    const PLFLT ys[] = {PLFLT(level), PLFLT(level), PLFLT(level + 1), PLFLT(level + 1)};
    plfill(4, xs, ys);
  }
  // The bar's height counts levels: the label of bound k is the text of levels[k].
  AxisLabels labels;
  labels.ours = true;
  for (int level = 0; level <= kMapLevels; ++level) labels.values.push_back(level);
  labels.texts = FormatLabelsAlike(levels, (levels.back() - levels.front()) / kMapLevels);
  gAxisLabels[1] = labels;
  plcol0(kAxisIndex);
  SetLineWidth(kFrameWidth, scale);
  plbox("bc", 0, 0, AxisOptions("bcmtv", labels).c_str(), 1, 0);
  plmtex("b", 1.5, 0.5, 0.5, "z");
}

// The edges of the cells of a grid axis's points: each point's cell reaches halfway to its
// neighbours, the first and last end at the axis's ends.
std::vector<PLFLT> CellEdges(const std::vector<PLFLT>& points) {
  std::vector<PLFLT> edges{points.front()};
  for (std::size_t k = 1; k < points.size(); ++k) edges.push_back((points[k - 1] + points[k]) / 2);
  edges.push_back(points.back());
  return edges;
}

// A grid's cells for the map: each point's level (kNoLevel for a gap), X fastest, and the edges of
// the cells along each axis.
constexpr int kNoLevel = -1;
struct LevelCells {
  int xCount = 0, yCount = 0;
  std::vector<int> levels;
  std::vector<PLFLT> xEdges, yEdges;
};

// A rectangle of cells: columns first..last, rows bottom..top.
struct CellBlock {
  int first, last, bottom, top;
};

// The blocks of the cells whose level `inside` takes (never a gap's): each run of them along a
// row is a block, which grows into the rows above while they have a run of the same columns.
template <typename Inside>
std::vector<CellBlock> FindCellBlocks(const LevelCells& cells, Inside inside) {
  std::vector<CellBlock> blocks, open, row;
  for (int j = 0; j < cells.yCount; ++j) {
    row.clear();
    for (int i = 0; i < cells.xCount; ++i) {
      const int level = cells.levels[static_cast<std::size_t>(j * cells.xCount + i)];
      if (level == kNoLevel || !inside(level)) continue;
      if (!row.empty() && row.back().last == i - 1) {
        row.back().last = i;
      } else {
        row.push_back({i, i, j, j});
      }
    }
    // Both lists run left to right: a block of the row below goes on when this row has a run of
    // the same columns, and is done when not.
    std::size_t k = 0;
    for (const CellBlock& below : open) {
      while (k < row.size() && row[k].first < below.first) ++k;
      if (k < row.size() && row[k].first == below.first && row[k].last == below.last) {
        row[k].bottom = below.bottom;
      } else {
        blocks.push_back({below.first, below.last, below.bottom, j - 1});
      }
    }
    open.swap(row);
  }
  for (const CellBlock& block : open)
    blocks.push_back({block.first, block.last, block.bottom, cells.yCount - 1});
  return blocks;
}

// The blocks as stacks, each drawn as one shape: a block joins the one below it when each is the
// other's only neighbour across the row between them that shares a column. A stack's outline
// goes up the right edges and down the left ones, and covers its blocks and nothing else. Each
// stack is the indexes of its blocks from the bottom up.
std::vector<std::vector<std::size_t>> StackCellBlocks(const std::vector<CellBlock>& blocks) {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // By row: the blocks whose top it is and those whose bottom it is, left to right.
  int rows = 0;
  for (const CellBlock& block : blocks) rows = std::max(rows, block.top + 1);
  std::vector<std::vector<std::size_t>> ending(static_cast<std::size_t>(rows)),
      starting(static_cast<std::size_t>(rows));
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    ending[static_cast<std::size_t>(blocks[b].top)].push_back(b);
    starting[static_cast<std::size_t>(blocks[b].bottom)].push_back(b);
  }
  const auto byFirst = [&](std::size_t a, std::size_t b) {
    return blocks[a].first < blocks[b].first;
  };
  std::vector<std::size_t> above(blocks.size(), kNone), below(blocks.size(), kNone);
  std::vector<int> upCount(blocks.size(), 0), downCount(blocks.size(), 0);
  for (int r = 0; r + 1 < rows; ++r) {
    std::vector<std::size_t>& lower = ending[static_cast<std::size_t>(r)];
    std::vector<std::size_t>& upper = starting[static_cast<std::size_t>(r + 1)];
    std::sort(lower.begin(), lower.end(), byFirst);
    std::sort(upper.begin(), upper.end(), byFirst);
    // Both lists are of disjoint column ranges: their overlapping pairs in one sweep.
    std::size_t l = 0, u = 0;
    while (l < lower.size() && u < upper.size()) {
      const CellBlock& low = blocks[lower[l]];
      const CellBlock& high = blocks[upper[u]];
      if (low.first <= high.last && high.first <= low.last) {
        ++upCount[lower[l]];
        ++downCount[upper[u]];
        above[lower[l]] = upper[u];
        below[upper[u]] = lower[l];
      }
      if (low.last < high.last) {
        ++l;
      } else {
        ++u;
      }
    }
  }
  const auto joined = [&](std::size_t low) {
    const std::size_t high = above[low];
    return high != kNone && upCount[low] == 1 && downCount[high] == 1;
  };
  std::vector<std::vector<std::size_t>> stacks;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    if (below[b] != kNone && joined(below[b])) continue;  // not a stack's bottom
    std::vector<std::size_t>& stack = stacks.emplace_back(1, b);
    while (joined(stack.back())) stack.push_back(above[stack.back()]);
  }
  return stacks;
}

// Fills, in the colour of `colour`, the cells whose level `inside` takes: each stack of blocks as
// one shape.
template <typename Inside>
void FillCells(const LevelCells& cells, int colour, Inside inside) {
  const std::vector<CellBlock> blocks = FindCellBlocks(cells, inside);
  plcol1(static_cast<PLFLT>(colour) / (kMapLevels - 1));
  std::vector<PLFLT> xs, ys;
  const auto corner = [&](PLFLT x, PLFLT y) {
    // A corner on the line of the two before it adds nothing to the outline.
    const std::size_t n = xs.size();
    if (n >= 1 && xs[n - 1] == x && ys[n - 1] == y) return;
    if (n >= 2 && ((xs[n - 2] == xs[n - 1] && xs[n - 1] == x) ||
                   (ys[n - 2] == ys[n - 1] && ys[n - 1] == y))) {
      xs[n - 1] = x;
      ys[n - 1] = y;
      return;
    }
    xs.push_back(x);
    ys.push_back(y);
  };
  for (const std::vector<std::size_t>& stack : StackCellBlocks(blocks)) {
    xs.clear();
    ys.clear();
    for (const std::size_t b : stack) {
      const CellBlock& block = blocks[b];
      const PLFLT right = cells.xEdges[static_cast<std::size_t>(block.last) + 1];
      corner(right, cells.yEdges[static_cast<std::size_t>(block.bottom)]);
      corner(right, cells.yEdges[static_cast<std::size_t>(block.top) + 1]);
    }
    for (auto b = stack.rbegin(); b != stack.rend(); ++b) {
      const CellBlock& block = blocks[*b];
      const PLFLT left = cells.xEdges[static_cast<std::size_t>(block.first)];
      corner(left, cells.yEdges[static_cast<std::size_t>(block.top) + 1]);
      corner(left, cells.yEdges[static_cast<std::size_t>(block.bottom)]);
    }
    plfill(static_cast<PLINT>(xs.size()), xs.data(), ys.data());
  }
}

// The map as the screen draws it: each grid point's cell in the colour of its level, a gap's left
// blank. It is painted in layers, so that a smooth function takes few fills however fine its
// grid: every cell in the middle level's colour, then each level above over the cells at or above
// it, upwards, and each level below over the cells at or below it, downwards; a cell shows the
// last layer that covers it, its own level's.
void DrawLevelCells(const WorkData& data, const GridMatrix& matrix, ValueRange z) {
  LevelCells cells{data.xCount, data.yCount, {}, CellEdges(matrix.xs), CellEdges(matrix.ys)};
  for (int j = 0; j < data.yCount; ++j) {
    for (int i = 0; i < data.xCount; ++i) {
      const std::size_t index =
          static_cast<std::size_t>(j) * static_cast<std::size_t>(data.xCount) +
          static_cast<std::size_t>(i);
      cells.levels.push_back(data.IsGap(index) ? kNoLevel
                                               : MapLevelOf(z, data.Z(i, j), kMapLevels));
    }
  }
  constexpr int kMiddle = kMapLevels / 2;
  FillCells(cells, kMiddle, [](int) { return true; });
  for (int level = kMiddle + 1; level < kMapLevels; ++level) {
    FillCells(cells, level, [level](int cell) { return cell >= level; });
  }
  for (int level = kMiddle - 1; level >= 0; --level) {
    FillCells(cells, level, [level](int cell) { return cell <= level; });
  }
}

void DrawShadeMap(const WorkData& data, const PlotOptions& options, const std::string& title,
                  double scale) {
  const GridMatrix matrix = MatrixOf(data, options);
  // The levels of the text screen's colour map: the same bins over the same range.
  const ValueRange z = FitRange(PresentValues(data));
  std::vector<PLFLT> levels;
  for (int level = 0; level <= kMapLevels; ++level) {
    levels.push_back(MapLevelBound(z, level, kMapLevels));
  }
  const PLFLT xLow = matrix.xs.front(), xHigh = matrix.xs.back();
  const PLFLT yLow = matrix.ys.front(), yHigh = matrix.ys.back();
  pladv(0);
  plvpor(0.1, 0.8, 0.12, 0.9);
  plwind(xLow, xHigh, yLow, yHigh);
  SetColourMap();
  DrawLevelCells(data, matrix, z);
  plcol0(kAxisIndex);
  SetLineWidth(kFrameWidth, scale);
  gAxisLabels[0] = PlanAxis({xLow, xHigh});
  gAxisLabels[1] = PlanAxis({yLow, yHigh});
  plbox(AxisOptions("bcnst", gAxisLabels[0]).c_str(), gAxisLabels[0].step, 0,
        AxisOptions("bcnstv", gAxisLabels[1]).c_str(), gAxisLabels[1].step, 0);
  pllab("x", "y", title.c_str());

  DrawColourBar(levels, scale);
}

void DrawSurface(const WorkData& data, const PlotOptions& options, const std::string& title,
                 double scale) {
  const ValueRange z = FitRange(PresentValues(data));
  // PLplot's surface leaves out the facets with a corner below the z range: a gap's cell lies
  // well below it.
  const GridMatrix matrix = MatrixOf(data, options, z.low - (z.high - z.low));
  pladv(0);
  plvpor(0.0, 1.0, 0.0, 0.9);
  plwind(-1.0, 1.0, -0.75, 1.35);
  plcol0(kAxisIndex);
  SetLineWidth(kFrameWidth, scale);
  plw3d(1.0, 1.0, 0.8, matrix.xs.front(), matrix.xs.back(), matrix.ys.front(), matrix.ys.back(),
        z.low, z.high, 30, 30);
  gAxisLabels[0] = PlanAxis({matrix.xs.front(), matrix.xs.back()});
  gAxisLabels[1] = PlanAxis({matrix.ys.front(), matrix.ys.back()});
  gAxisLabels[2] = PlanAxis(z);
  plbox3(AxisOptions("bnstu", gAxisLabels[0]).c_str(), "x", gAxisLabels[0].step, 0,
         AxisOptions("bnstu", gAxisLabels[1]).c_str(), "y", gAxisLabels[1].step, 0,
         AxisOptions("bcdmnstuv", gAxisLabels[2]).c_str(), "z", gAxisLabels[2].step, 0);
  SetColourMap();
  plsurf3d(matrix.xs.data(), matrix.ys.data(), matrix.rows.data(), data.xCount, data.yCount,
           MAG_COLOR | FACETED, nullptr, 0);
  plcol0(kAxisIndex);
  plmtex("t", 0.5, 0.5, 0.5, title.c_str());
}

// The environment's font families would lengthen the cairo driver's markup in front of every
// text beyond what the texts' limits allow for; PLplot's own families are used.
void ForgetFontFamilies() {
  for (const char* name : {"PLPLOT_FREETYPE_SANS_FAMILY", "PLPLOT_FREETYPE_SERIF_FAMILY",
                           "PLPLOT_FREETYPE_MONO_FAMILY", "PLPLOT_FREETYPE_SCRIPT_FAMILY",
                           "PLPLOT_FREETYPE_SYMBOL_FAMILY"}) {
    unsetenv(name);
  }
}

// The title: the given one (its length checked with the options), the expressions of a computed
// plot or the work file's base name, made to fit.
std::string TitleOf(const WorkData& data, const PlotOptions& options) {
  if (!options.title.empty()) return options.title;
  if (!data.labels.empty()) return FitExpressionsTitle(options.output, data.fileName);
  const std::size_t slash = data.fileName.rfind('/');
  const std::string base =
      slash == std::string::npos ? data.fileName : data.fileName.substr(slash + 1);
  return FitDefaultTitle(options.output, base);
}

void Draw(const WorkData& data, const PlotOptions& options, const std::string& title) {
  // Lines as wide as the fonts are large: PLplot scales those by the page's mean side.
  const double scale = (options.width + options.height) / kReferenceSides;
  const std::string text = EscapePlotText(title);
  plslabelfunc(WriteAxisLabel, &gAxisLabels);
  if (data.kind == WorkKind::wkInterval) {
    DrawCurve(data, options, text, scale);
  } else if (options.surface) {
    DrawSurface(data, options, text, scale);
  } else {
    DrawShadeMap(data, options, text, scale);
  }
}

// Writes the SVG's bytes to `descriptor` with `title` as the document's <title>, the first
// element inside <svg>: the bytes before it, the element, the bytes after, without copying them.
bool WriteSvgWithTitle(int descriptor, std::string_view svg, std::string_view title) {
  const std::size_t root = svg.find("<svg");
  const std::size_t end = root == std::string_view::npos ? root : svg.find('>', root);
  if (end == std::string_view::npos) return con::WriteAll(descriptor, svg);
  std::string element = "\n  <title>";
  for (const char c : title) {
    switch (c) {
      case '<':
        element += "&lt;";
        break;
      case '>':
        element += "&gt;";
        break;
      case '&':
        element += "&amp;";
        break;
      default:
        element += c;
    }
  }
  element += "</title>";
  return con::WriteAll(descriptor, svg.substr(0, end + 1)) && con::WriteAll(descriptor, element) &&
         con::WriteAll(descriptor, svg.substr(end + 1));
}

}  // namespace

bool ExportPlot(const WorkData& data, const PlotOptions& options, std::string& error) {
  const char* device = DeviceOf(options.output);
  if (!TitleFault(options.title).empty() ||
      MeasurePlotText(options.output, options.title) > PlotTextLimit(options.output)) {
    error = con::MessageText("the title is not valid UTF-8 or too long for the output");
    return false;
  }
  ActiveExport active;
  active.target = options.outputPath;
  active.buffered = options.output == OutputKind::okSvg;
  // Room for a common plot's SVG at once: no copy of the bytes as they grow.
  if (active.buffered) active.bytes.reserve(kSvgRoom);
  if (!active.file.Open(options.outputPath)) {
    error = CannotWrite(options.outputPath, active.file.LastError());
    return false;
  }
  FILE* stream = OpenStream(active);
  if (stream == nullptr) {
    error = CannotWrite(options.outputPath, con::SystemErrorText(errno));
    return false;
  }
  gActive = &active;
  SilenceStandardError(active);
  plsexit(OnPlplotExit);
  plsabort(OnPlplotAbort);
  ForgetFontFamilies();
  const std::string title = TitleOf(data, options);
  const bool hasDevice = HasDevice(device);
  if (hasDevice) {
    plsdev(device);
    plsfile(stream);
    plspage(0, 0, options.width, options.height, 0, 0);
    plscolbg(255, 255, 255);
    plscol0(kAxisIndex, 0x20, 0x20, 0x20);
    SetCurveColours();
    plinit();
    Draw(data, options, title);
    plend();
  } else {
    std::fclose(stream);
  }
  RestoreStandardError(active);
  gActive = nullptr;

  if (!hasDevice) {
    error = con::FillMessage(
        con::MessageText("PLplot has no '{1}' output here (plplot-driver-cairo gives PNG and PDF)"),
        {device});
  } else if (active.writeError != 0) {
    error = CannotWrite(options.outputPath, con::SystemErrorText(active.writeError));
  } else if (!active.aborted.empty()) {
    error = con::FillMessage(con::MessageText("cannot draw {1}: PLplot: {2}"),
                             {options.outputPath, active.aborted});
  } else if (active.buffered && !WriteSvgWithTitle(active.file.Descriptor(), active.bytes, title)) {
    error = CannotWrite(options.outputPath, con::SystemErrorText(errno));
  } else if (!active.file.Commit()) {
    error = CannotWrite(options.outputPath, active.file.LastError());
  } else {
    return true;
  }
  active.file.Abandon();
  return false;
}

}  // namespace plot
