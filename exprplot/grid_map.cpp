// The map of a grid. Each grid point is two cells wide; the highest row of the grid is at the top.
// In colour, a cell holds two grid rows: the upper half-block in the upper row's level colour over
// the lower row's as background, seven levels in equal-width bins from the smallest value to the
// largest. Without colours, one grid row per screen row in five shades, scrolled with PgUp/PgDn
// when the rows do not fit. A screen wider than 80 columns gives each point as many columns as the
// map's room allows, and one taller than 25 rows each grid row as many half cells (in colour) or
// screen rows (in shades); the legend and the readout keep to the rows above the frame's bottom.
// Markers beside the map point at the cursor's column and row; the readout shows its indices and
// value (and coordinates when --x or --y gives them).
// A grid (of exprplot -e) larger than the screen shows: every point keeps two cells at least, so a
// grid of NX points along X needs 2 x NX + 11 columns (34 points fit in 80), and in colour one of
// NY rows ceil(NY / 2) + 9 rows (30 fit in 25); without colours the rows scroll. While the terminal
// is smaller the frame holds one line naming the size it needs, and the map comes at a resize
// that makes room for it.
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
constexpr int kLabelLeft = 2;
constexpr int kLabelWidth = 8;
constexpr int kLegendColumns[] = {3, 28, 53};
// Without colours the legend's entries are longer ("[..] " before each): two to a row.
constexpr int kShadeLegendColumns[] = {3, 40};
constexpr int kValueWidth = 17;
// The key line offers only the keys that act on the map: every grid point has its own pair of
// cells, so there is nothing to zoom.
using GridStatusText = con::Cp852Text<"Nyilak: mozgás  Esc: vége", "Arrows: move  Esc: end">;
// The line of a grid that does not fit, "<lead>WIDTHxHEIGHT<tail>" (as the console asks for
// 80x24), and the key line then.
using TooSmallLead = con::Cp852Text<"A rácshoz nagyítsa a terminált legalább ",
                                    "For the grid, enlarge the terminal to at least ", 47>;
using TooSmallTail = con::Cp852Text<" méretűre.", ".">;
using TooSmallStatus = con::Cp852Text<"Esc: vége", "Esc: end">;

// Where the parts of the map's screen lie on a canvas of `lastColumn` columns whose frame ends in
// row `lastRow`, and how large a grid point is drawn: on the 80x25 screen 15 rows for the map, the
// legend from row 19, the readout in rows 22 and 23, and a point two cells wide and one grid row
// half a cell (colour) or a screen row (shades) high.
struct MapLayout {
  int mapRows;        // screen rows the map may take
  int legendRow;      // the legend's first row
  int indexRow;       // the readout's rows
  int coordinateRow;  //
  int readoutEnd;     // the readout's last column
  int pointColumns;   // cells a grid point is wide
  int rowDots;        // colour: half cells a grid row is high
  int rowScreenRows;  // shades: screen rows a grid row is high

  MapLayout(int lastColumn, int lastRow, int xCount, int yCount)
      : mapRows(lastRow - 9),
        legendRow(lastRow - 5),
        indexRow(lastRow - 2),
        coordinateRow(lastRow - 1),
        readoutEnd(lastColumn - 1),
        pointColumns(lastColumn > con::kColumns ? std::max(2, (lastColumn - kMapLeft) / xCount)
                                                : 2),
        rowDots(lastRow > kLastRow ? std::max(1, 2 * mapRows / yCount) : 1),
        rowScreenRows(lastRow > kLastRow ? std::max(1, mapRows / yCount) : 1) {}
};

// The level colours, low to high.
constexpr std::array<std::uint8_t, 7> kLevelColours = {1, 3, 2, 6, 4, 5, 7};
constexpr std::array<char, 5> kShades = {' ', glyph::kLightShade, glyph::kMediumShade,
                                         glyph::kDarkShade, glyph::kFullBlock};
// A gap (a point without a value) without colours: a dot above.
constexpr char kGapShade = con::Cp852Char<"˙">;
// A constant grid is drawn in the middle level: green, or the medium shade.
constexpr int kConstantColourLevel = 2;
constexpr int kConstantShadeLevel = 2;

class GridScreen {
 public:
  GridScreen(const WorkData& data, const PlotOptions& options)
      : data_(data),
        options_(options),
        colours_(con::ColoursShown()),
        layout_(con::kColumns, kLastRow, data.xCount, data.yCount) {
    bool first = true;
    for (std::size_t k = 0; k < data.numbers.size(); ++k) {
      if (data.IsGap(k)) continue;
      low_ = first ? data.numbers[k] : std::min(low_, data.numbers[k]);
      high_ = first ? data.numbers[k] : std::max(high_, data.numbers[k]);
      first = false;
    }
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
    return MapLevelOf({low_, high_}, z, Levels());
  }
  bool IsGap(int i, int j) const {
    return data_.IsGap(static_cast<std::size_t>(j) * static_cast<std::size_t>(data_.xCount) +
                       static_cast<std::size_t>(i));
  }
  // The colour of grid point (i, j): its level's, black for a gap.
  std::uint8_t LevelColour(int i, int j) const {
    return IsGap(i, j) ? 0 : kLevelColours[static_cast<std::size_t>(LevelOf(data_.Z(i, j)))];
  }
  // The bounds of level `level`'s bin.
  double LevelBound(int level) const { return MapLevelBound({low_, high_}, level, Levels()); }

  // Shades mode: the grid rows shown, from topRow_ (counted from the top) down.
  int VisibleRows() const {
    return std::min(data_.yCount, layout_.mapRows / layout_.rowScreenRows);
  }
  // Whether every grid point has its two cells at least, and in colour every row its half cell.
  bool MapFits(int lastColumn) const {
    const bool columnsFit = kMapLeft + layout_.pointColumns * data_.xCount <= lastColumn;
    return columnsFit && (!colours_ || data_.yCount <= 2 * layout_.mapRows);
  }
  // The terminal's size that the map needs.
  con::ScreenSize NeededSize() const {
    const int columns = std::max(con::kColumns, kMapLeft + 2 * data_.xCount);
    // A taller screen's frame reaches its last row: the map's rows are all but 9 of them.
    const int rows = !colours_ || data_.yCount <= 2 * (kLastRow - 9)
                         ? con::kRows
                         : std::max(con::kRows + 1, (data_.yCount + 1) / 2 + 9);
    return {columns, rows};
  }

  // The frame with the line that says which size the map needs.
  void DrawTooSmall(ScreenCanvas& canvas) const {
    const con::ScreenSize needed = NeededSize();
    const std::string line = std::string(TooSmallLead::Text()) + std::to_string(needed.width) +
                             "x" + std::to_string(needed.height) +
                             std::string(TooSmallTail::Text());
    const int column = std::max(3, (canvas.LastColumn() - static_cast<int>(line.size())) / 2 + 1);
    canvas.Write(column, canvas.LastRow() / 2, line, kReadoutAttribute, canvas.LastColumn() - 1);
  }

  // The screen rows the map takes.
  int MapRows() const {
    return colours_ ? (data_.yCount * layout_.rowDots + 1) / 2
                    : VisibleRows() * layout_.rowScreenRows;
  }
  // The grid row shown in half cell `dot` of the map (0-based from its top; colour), -1 below it.
  int GridRowAtDot(int dot) const {
    const int fromTop = dot / layout_.rowDots;
    return fromTop < data_.yCount ? data_.yCount - 1 - fromTop : -1;
  }
  // The grid row shown in screen row `row` of the map (0-based from its top; shades).
  int GridRowAtRow(int row) const {
    return data_.yCount - 1 - topRow_ - row / layout_.rowScreenRows;
  }
  // The highest and lowest grid rows in view.
  int TopGridRow() const { return colours_ ? data_.yCount - 1 : GridRowAtRow(0); }
  int BottomGridRow() const { return colours_ ? 0 : GridRowAtRow(MapRows() - 1); }
  // The screen row where grid row j starts.
  int ScreenRowOf(int j) const {
    const int fromTop = data_.yCount - 1 - j;
    return kMapTop +
           (colours_ ? fromTop * layout_.rowDots / 2 : (fromTop - topRow_) * layout_.rowScreenRows);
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
    layout_ = MapLayout(canvas.LastColumn(), canvas.LastRow(), data_.xCount, data_.yCount);
    if (!MapFits(canvas.LastColumn())) {
      canvas.DrawFrame(PlotTitleText::Text(), ToPage852(data_.fileName), TooSmallStatus::Text());
      DrawTooSmall(canvas);
      canvas.Show();
      PlaceCursor(3, canvas.LastRow() - 1);
      return;
    }
    // A new size may show more or fewer rows.
    topRow_ = std::clamp(topRow_, 0, data_.yCount - VisibleRows());
    KeepCursorInView();
    canvas.DrawFrame(PlotTitleText::Text(), ToPage852(data_.fileName), GridStatusText::Text());
    DrawMap(canvas);
    DrawAxisLabels(canvas);
    DrawLegend(canvas);
    DrawReadout(canvas);
    canvas.Show();
    PlaceCursor(3, layout_.indexRow);
  }

  void DrawMap(ScreenCanvas& canvas) const {
    for (int row = 0; row < MapRows(); ++row) {
      const int upper = colours_ ? GridRowAtDot(2 * row) : GridRowAtRow(row);
      for (int i = 0; i < data_.xCount; ++i) {
        char character;
        std::uint8_t attribute;
        if (colours_) {
          const int lower = GridRowAtDot(2 * row + 1);
          const std::uint8_t background = lower >= 0 ? LevelColour(i, lower) : 0;
          character = glyph::kUpperHalf;
          attribute = static_cast<std::uint8_t>(LevelColour(i, upper) | (background << 4));
        } else {
          character = IsGap(i, upper)
                          ? kGapShade
                          : kShades[static_cast<std::size_t>(LevelOf(data_.Z(i, upper)))];
          attribute = con::kNormalAttribute;
        }
        for (int cell = 0; cell < layout_.pointColumns; ++cell) {
          canvas.Put(kMapLeft + layout_.pointColumns * i + cell, kMapTop + row, character,
                     attribute);
        }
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
    const int mapRight = kMapLeft + layout_.pointColumns * data_.xCount - 1;
    const std::string first = CoordinateLabel(options_.x, 0, data_.xCount);
    const std::string last = CoordinateLabel(options_.x, data_.xCount - 1, data_.xCount);
    canvas.Write(kMapLeft, labelRow, first, kLabelAttribute);
    const int lastStart = mapRight - static_cast<int>(last.size()) + 1;
    if (lastStart > kMapLeft + static_cast<int>(first.size())) {
      canvas.Write(lastStart, labelRow, last, kLabelAttribute);
    }
    canvas.Write(kMapLeft + layout_.pointColumns * cursorI_, markerRow,
                 std::string(static_cast<std::size_t>(layout_.pointColumns), '^'),
                 kCursorAttribute);

    const auto writeRowLabel = [&](int j) {
      const std::string label = CoordinateLabel(options_.y, j, data_.yCount);
      canvas.Write(kLabelLeft + kLabelWidth - static_cast<int>(label.size()), ScreenRowOf(j), label,
                   kLabelAttribute);
    };
    const int topJ = TopGridRow();
    const int bottomJ = BottomGridRow();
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
      const int row = layout_.legendRow + entry / 3;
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
      const int row = layout_.legendRow + entry / 2;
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
    const std::string indices =
        "i = " + std::to_string(cursorI_ + 1) + "   j = " + std::to_string(cursorJ_ + 1) +
        "   z = " +
        (data_.IsGap(index) ? std::string(GapReadoutText::Text())
                            : r6::FormatScientific(data_.values[index], kValueWidth));
    canvas.Write(3, layout_.indexRow, indices, kReadoutAttribute, layout_.readoutEnd);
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
    canvas.Write(3, layout_.coordinateRow, coordinates, kReadoutAttribute, layout_.readoutEnd);
  }

  const WorkData& data_;
  const PlotOptions& options_;
  const bool colours_;
  MapLayout layout_;  // of the screen drawn last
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
