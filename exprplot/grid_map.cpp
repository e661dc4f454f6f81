// The map of a grid. Each grid point is two cells wide; the highest row of the grid is at the top.
// In colour, a cell holds two grid rows: the upper half-block in the upper row's level colour over
// the lower row's as background, seven levels in equal-width bins from the smallest value to the
// largest. Without colours, one grid row per screen row in five shades, scrolled with PgUp/PgDn
// when the rows do not fit. Markers beside the map point at the cursor's column and row; the
// readout shows its indices and value (and coordinates when --x or --y gives them).
//
// Grid coordinates: column i 0..xCount-1 from the left, row j 0..yCount-1 from the bottom.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "exprplot/plot_scale.h"
#include "exprplot/text_plot_parts.h"
#include "real6/real6.h"

namespace plot {

namespace {

constexpr int kMapLeft = 11;
constexpr int kMapTop = 2;
constexpr int kMapRows = 15;  // screen rows for the map
constexpr int kLabelLeft = 2;
constexpr int kLabelWidth = 8;
constexpr int kLegendRow = 19;
constexpr int kLegendColumns[] = {3, 28, 53};
// Without colours the legend's entries are longer ("[..] " before each): two to a row.
constexpr int kShadeLegendColumns[] = {3, 40};
constexpr int kIndexRow = 22;
constexpr int kCoordinateRow = 23;
constexpr int kValueWidth = 17;
// The key line offers only the keys that act on the map: every grid point has its own pair of
// cells, so there is nothing to zoom.
constexpr std::string_view kGridStatus = con::Cp852<"Nyilak: mozgás  Esc: vége">;

// The level colours, low to high.
constexpr std::array<std::uint8_t, 7> kLevelColours = {1, 3, 2, 6, 4, 5, 7};
constexpr std::array<char, 5> kShades = {' ', glyph::kLightShade, glyph::kMediumShade,
                                         glyph::kDarkShade, glyph::kFullBlock};
// A constant grid is drawn in the middle level: green, or the medium shade.
constexpr int kConstantColourLevel = 2;
constexpr int kConstantShadeLevel = 2;

class GridScreen {
 public:
  GridScreen(const WorkData& data, const PlotOptions& options)
      : data_(data), options_(options), colours_(con::ColoursShown()) {
    const auto [low, high] = std::minmax_element(data.numbers.begin(), data.numbers.end());
    low_ = *low;
    high_ = *high;
    cursorJ_ = data.yCount - 1;
  }

  void Run() {
    for (;;) {
      Draw();
      const PlotKey key = ReadPlotKey();
      if (IsEndKey(key)) return;
      HandleKey(key);
    }
  }

 private:
  int Levels() const { return colours_ ? static_cast<int>(kLevelColours.size()) : 5; }
  static_assert(kLevelColours.size() == kMapLevels);
  bool Constant() const { return !(low_ < high_); }

  int LevelOf(double z) const {
    if (Constant()) return colours_ ? kConstantColourLevel : kConstantShadeLevel;
    const double place = (z - low_) / (high_ - low_) * Levels();
    return std::clamp(static_cast<int>(place), 0, Levels() - 1);
  }
  // The bounds of level `level`'s bin.
  double LevelBound(int level) const { return MapLevelBound({low_, high_}, level, Levels()); }

  // Shades mode: the screen rows show grid rows firstRow_ .. down from the top.
  int VisibleRows() const { return std::min(data_.yCount, kMapRows); }
  int MapRows() const { return colours_ ? (data_.yCount + 1) / 2 : VisibleRows(); }
  // The grid row shown in the upper part of screen row `row` (0-based from the map's top).
  int GridRowAt(int row) const {
    return colours_ ? data_.yCount - 1 - 2 * row : data_.yCount - 1 - topRow_ - row;
  }
  int ScreenRowOf(int j) const {
    const int fromTop = data_.yCount - 1 - j;
    return kMapTop + (colours_ ? fromTop / 2 : fromTop - topRow_);
  }

  void KeepCursorInView() {
    const int fromTop = data_.yCount - 1 - cursorJ_;
    if (fromTop < topRow_) topRow_ = fromTop;
    if (fromTop >= topRow_ + VisibleRows()) topRow_ = fromTop - VisibleRows() + 1;
  }

  // PgDn (`direction` 1) and PgUp (-1): in shades the rows scroll by a page and the cursor with
  // them; in colour, where the whole map is in view, the cursor goes to the bottom or top row.
  void ScrollPage(int direction) {
    if (colours_) {
      cursorJ_ = direction > 0 ? 0 : data_.yCount - 1;
      return;
    }
    const int page = VisibleRows();
    topRow_ = std::clamp(topRow_ + direction * page, 0, data_.yCount - page);
    cursorJ_ = std::clamp(cursorJ_ - direction * page, 0, data_.yCount - 1);
  }

  void HandleKey(PlotKey key) {
    if (key.code != 0) return;
    const int lastI = data_.xCount - 1, lastJ = data_.yCount - 1;
    switch (key.scan) {
      case con::scan::kLeft:
        cursorI_ = std::max(0, cursorI_ - 1);
        break;
      case con::scan::kRight:
        cursorI_ = std::min(lastI, cursorI_ + 1);
        break;
      case con::scan::kUp:
        cursorJ_ = std::min(lastJ, cursorJ_ + 1);
        break;
      case con::scan::kDown:
        cursorJ_ = std::max(0, cursorJ_ - 1);
        break;
      case con::scan::kHome:
        cursorI_ = 0;
        break;
      case con::scan::kEnd:
        cursorI_ = lastI;
        break;
      case con::scan::kPageUp:
        ScrollPage(-1);
        break;
      case con::scan::kPageDown:
        ScrollPage(1);
        break;
      default:
        return;
    }
    KeepCursorInView();
  }

  void Draw() {
    ScreenCanvas canvas;
    canvas.DrawFrame(kPlotTitle, ToPage852(data_.fileName), kGridStatus);
    DrawMap(canvas);
    DrawAxisLabels(canvas);
    DrawLegend(canvas);
    DrawReadout(canvas);
    canvas.Show();
    PlaceCursor(3, kIndexRow);
  }

  void DrawMap(ScreenCanvas& canvas) const {
    for (int row = 0; row < MapRows(); ++row) {
      const int upper = GridRowAt(row);
      for (int i = 0; i < data_.xCount; ++i) {
        char character;
        std::uint8_t attribute;
        if (colours_) {
          const int lower = upper - 1;
          const std::uint8_t background =
              lower >= 0 ? kLevelColours[static_cast<std::size_t>(LevelOf(data_.Z(i, lower)))] : 0;
          character = glyph::kUpperHalf;
          attribute = static_cast<std::uint8_t>(
              kLevelColours[static_cast<std::size_t>(LevelOf(data_.Z(i, upper)))] |
              (background << 4));
        } else {
          character = kShades[static_cast<std::size_t>(LevelOf(data_.Z(i, upper)))];
          attribute = con::kNormalAttribute;
        }
        canvas.Put(kMapLeft + 2 * i, kMapTop + row, character, attribute);
        canvas.Put(kMapLeft + 2 * i + 1, kMapTop + row, character, attribute);
      }
    }
  }

  std::string CoordinateLabel(const AxisRange& range, int index, int count) const {
    return FormatTickLabel(GridCoordinate(range, index, count), 0, kLabelWidth);
  }

  // The first and last coordinate of each axis, and the markers of the cursor.
  void DrawAxisLabels(ScreenCanvas& canvas) const {
    const int markerRow = kMapTop + MapRows();
    const int labelRow = markerRow + 1;
    const int mapRight = kMapLeft + 2 * data_.xCount - 1;
    const std::string first = CoordinateLabel(options_.x, 0, data_.xCount);
    const std::string last = CoordinateLabel(options_.x, data_.xCount - 1, data_.xCount);
    canvas.Write(kMapLeft, labelRow, first, kLabelAttribute);
    const int lastStart = mapRight - static_cast<int>(last.size()) + 1;
    if (lastStart > kMapLeft + static_cast<int>(first.size())) {
      canvas.Write(lastStart, labelRow, last, kLabelAttribute);
    }
    canvas.Write(kMapLeft + 2 * cursorI_, markerRow, "^^", kCursorAttribute);

    const auto writeRowLabel = [&](int j) {
      const std::string label = CoordinateLabel(options_.y, j, data_.yCount);
      canvas.Write(kLabelLeft + kLabelWidth - static_cast<int>(label.size()), ScreenRowOf(j), label,
                   kLabelAttribute);
    };
    const int topJ = GridRowAt(0);
    const int bottomJ = std::max(0, GridRowAt(MapRows() - 1) - (colours_ ? 1 : 0));
    writeRowLabel(topJ);
    if (ScreenRowOf(bottomJ) != ScreenRowOf(topJ)) writeRowLabel(bottomJ);
    canvas.Put(kMapLeft - 1, ScreenRowOf(cursorJ_), '>', kCursorAttribute);
  }

  void DrawLegend(ScreenCanvas& canvas) const {
    if (colours_) {
      DrawColourLegend(canvas);
    } else {
      DrawShadeLegend(canvas);
    }
  }

  void DrawColourLegend(ScreenCanvas& canvas) const {
    const int entries = Constant() ? 1 : Levels();
    for (int entry = 0; entry < entries; ++entry) {
      const int level = Constant() ? LevelOf(low_) : entry;
      const int column = kLegendColumns[entry % 3];
      const int row = kLegendRow + entry / 3;
      std::string range = FormatTickLabel(LevelBound(level), 0, kLabelWidth);
      if (!Constant()) range += " .. " + FormatTickLabel(LevelBound(level + 1), 0, kLabelWidth);
      const std::uint8_t colour = kLevelColours[static_cast<std::size_t>(level)];
      canvas.Write(column, row, std::string(2, glyph::kFullBlock), colour);
      canvas.Write(column + 3, row, range, kLabelAttribute);
    }
  }

  // Each shade with its bin, every bound at the same precision.
  void DrawShadeLegend(ScreenCanvas& canvas) const {
    const int entries = Constant() ? 1 : Levels();
    std::vector<double> bounds;
    for (int level = 0; level <= Levels(); ++level) bounds.push_back(LevelBound(level));
    const std::vector<std::string> labels =
        FormatLabelsAlike(bounds, (high_ - low_) / Levels(), kLabelWidth);
    for (int entry = 0; entry < entries; ++entry) {
      const int level = Constant() ? LevelOf(low_) : entry;
      const int column = kShadeLegendColumns[entry % 2];
      const int row = kLegendRow + entry / 2;
      const std::string range = Constant() ? FormatTickLabel(low_, 0, kLabelWidth)
                                           : labels[static_cast<std::size_t>(level)] + " .. " +
                                                 labels[static_cast<std::size_t>(level) + 1];
      const char shade = kShades[static_cast<std::size_t>(level)];
      canvas.Write(column, row, std::string("[") + shade + shade + "]", con::kNormalAttribute);
      canvas.Write(column + 5, row, range, kLabelAttribute);
    }
  }

  void DrawReadout(ScreenCanvas& canvas) const {
    const std::size_t index =
        static_cast<std::size_t>(cursorJ_) * static_cast<std::size_t>(data_.xCount) +
        static_cast<std::size_t>(cursorI_);
    const std::string indices = "i = " + std::to_string(cursorI_ + 1) +
                                "   j = " + std::to_string(cursorJ_ + 1) +
                                "   z = " + r6::FormatScientific(data_.values[index], kValueWidth);
    canvas.Write(3, kIndexRow, indices, kReadoutAttribute, con::kColumns - 1);
    std::string coordinates;
    if (options_.x.given) {
      coordinates +=
          "x = " +
          r6::FormatScientific(GridCoordinateReal(options_.x, cursorI_, data_.xCount), kValueWidth);
    }
    if (options_.y.given) {
      if (!coordinates.empty()) coordinates += "   ";
      coordinates +=
          "y = " +
          r6::FormatScientific(GridCoordinateReal(options_.y, cursorJ_, data_.yCount), kValueWidth);
    }
    canvas.Write(3, kCoordinateRow, coordinates, kReadoutAttribute, con::kColumns - 1);
  }

  const WorkData& data_;
  const PlotOptions& options_;
  const bool colours_;
  double low_ = 0;
  double high_ = 0;
  int cursorI_ = 0;
  int cursorJ_ = 0;
  int topRow_ = 0;  // shades mode: the grid row (counted from the top) in the map's first row
};

}  // namespace

void ShowGridMap(const WorkData& data, const PlotOptions& options) {
  GridScreen(data, options).Run();
}

}  // namespace plot
