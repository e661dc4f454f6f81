// The curve of an interval: the points joined in file order over a field of 70 columns and 20
// rows on the 80x25 screen (on a larger one, every column right of the margin and every row
// between the frame's top and the rows of the labels and the readout), each cell two dots high
// (the half-block characters), so 70 x 40 dots. The axes lie at 0 where 0 is in view, else along
// the field's left and bottom edges; tick labels stand in the left margin and in the row below the
// field. A column of light shade marks the cursor's point, whose number and values the readout row
// shows, above the frame's bottom row.
//
// Several curves (exprplot -e) differ by colour and by a mark each (1..9, then A..Z), so that they
// are told apart without colours too: a legend between the x labels and the readout names each
// expression beside its mark and colour, the marks stand beside the cursor's column at each
// curve's height there, and the readout reads one curve, the one Tab chooses (its mark in the
// readout, ">" before it in the legend). The field gives up the legend's rows; a single curve's
// screen has no legend.
//
// Field coordinates: dot column 0..69 from the left, dot row 0..39 from the top (at 80x25).
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "exprplot/plot_scale.h"
#include "exprplot/text_plot_parts.h"
#include "real6/real6.h"

namespace plot {

namespace {

constexpr int kFieldLeft = 10;
constexpr int kFieldTop = 2;
constexpr int kLabelLeft = 2;
constexpr int kLabelWidth = 8;
constexpr int kValueWidth = 17;
// The colours of the curves in turn: yellow (the only one of a work file), light red, light
// green, light magenta.
constexpr std::uint8_t kCurveAttributes[] = {kCurveAttribute, 0x0C, 0x0A, 0x0D};
// The readout's word before the point's number. The readout fills 60 columns from column 3 at
// point 800 with the Hungarian word and 61 with the English one, of the 77 up to column 79 on the
// 80-column screen.
using PointWordText = con::Cp852Text<"pont: ", "point: ", 7>;
// The key line of several curves, with the key that chooses the curve the readout reads.
using CurvesStatus =
    con::Cp852Text<"Nyilak: mozgás  +/-: nagyítás  0: teljes kép  Tab: görbe  Esc: vége",
                   "Arrows: move  +/-: zoom  0: whole plot  Tab: curve  Esc: end">;
constexpr std::uint8_t kKeyTab = 9;
// The marks of the curves in turn; a curve beyond them takes them again.
constexpr std::string_view kCurveMarks = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Between two entries of the legend, and at most this share of the field's rows for it.
constexpr int kLegendGap = 3;
constexpr int kFieldRowsPerLegendRow = 5;

char CurveMark(int curve) {
  return kCurveMarks[static_cast<std::size_t>(curve) % kCurveMarks.size()];
}
std::uint8_t CurveAttribute(int curve) {
  return kCurveAttributes[static_cast<std::size_t>(curve) % std::size(kCurveAttributes)];
}

// Where the field, the labels, the legend and the readout lie on a canvas: on the 80x25 screen
// the field is columns 10..79 and rows 2..21, the x labels are in row 22 and the readout in row
// 23; a legend of several curves takes the rows above the readout, the field and the x labels
// moving up.
struct CurveLayout {
  int fieldRight;
  int fieldBottom;
  int xLabelRow;
  int legendRow;  // the legend's first row
  int readoutRow;
  int readoutEnd;  // the readout's last column

  // For a canvas of `lastColumn` columns whose frame ends in row `lastRow`, with `legendRows`
  // rows of legend.
  CurveLayout(int lastColumn, int lastRow, int legendRows = 0)
      : fieldRight(lastColumn - 1),
        fieldBottom(lastRow - 3 - legendRows),
        xLabelRow(lastRow - 2 - legendRows),
        legendRow(lastRow - 1 - legendRows),
        readoutRow(lastRow - 1),
        readoutEnd(lastColumn - 1) {}
  int FieldColumns() const { return fieldRight - kFieldLeft + 1; }
  int FieldRows() const { return fieldBottom - kFieldTop + 1; }
  int DotRows() const { return 2 * FieldRows(); }
  // About one tick for every 12 columns and every 4 rows of the field (6 and 5 at 80x25).
  int XTickTarget() const { return std::max(6, FieldColumns() / 12); }
  int YTickTarget() const { return std::max(5, FieldRows() / 4); }
};

// One entry of the legend: the curve, where it starts (its row counted from the legend's first)
// and its expression as shown (code page 852, cut to fit).
struct LegendEntry {
  int curve;
  int column;
  int row;
  std::string text;
};
// An entry is ">M ██ expression": the chosen curve's marker, the mark, the colour, the text.
constexpr int kLegendEntryLead = 6;

// The legend of `expressions` (code page 852) over columns firstColumn..lastColumn in at most
// `maxRows` rows: the entries in turn, as many to a row as fit; an expression longer than a row is
// cut with "...", and when the rows are full the last entry ends in "..." for those left out.
std::vector<LegendEntry> PlanLegend(const std::vector<std::string>& expressions, int firstColumn,
                                    int lastColumn, int maxRows) {
  std::vector<LegendEntry> entries;
  const int width = lastColumn - firstColumn + 1;
  int column = firstColumn, row = 0;
  for (std::size_t curve = 0; curve < expressions.size(); ++curve) {
    std::string text = expressions[curve];
    const int room = width - kLegendEntryLead;
    if (static_cast<int>(text.size()) > room) text = text.substr(0, room - 3) + "...";
    const int entryWidth = kLegendEntryLead + static_cast<int>(text.size());
    if (column > firstColumn && column + entryWidth - 1 > lastColumn) {
      column = firstColumn;
      ++row;
    }
    if (row == maxRows) {
      // The rows are full: the last entry ends in "..." for the curves left out.
      LegendEntry& last = entries.back();
      const int left = lastColumn - (last.column + kLegendEntryLead) + 1;
      last.text = last.text.substr(0, std::min(last.text.size(),
                                               static_cast<std::size_t>(std::max(0, left - 3)))) +
                  "...";
      break;
    }
    entries.push_back({static_cast<int>(curve), column, row, std::move(text)});
    column += entryWidth + kLegendGap;
  }
  return entries;
}

// The dots of the field.
class DotField {
 public:
  DotField(int columns, int rows)
      : columns_(columns),
        rows_(rows),
        dots_(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {}

  void Set(int column, int row) {
    if (column >= 0 && column < columns_ && row >= 0 && row < rows_) {
      dots_[static_cast<std::size_t>(row * columns_ + column)] = true;
    }
  }
  bool At(int column, int row) const {
    return dots_[static_cast<std::size_t>(row * columns_ + column)];
  }

  // The straight line between two points in dot coordinates, clipped to the field first
  // (Liang-Barsky), so that a point far outside the view costs no more than one inside it.
  void Line(double c0, double r0, double c1, double r1) {
    double enter = 0, leave = 1;
    const double dc = c1 - c0, dr = r1 - r0;
    const auto clip = [&](double p, double q) {
      if (p == 0) return q >= 0;
      const double t = q / p;
      if (p < 0) {
        if (t > leave) return false;
        enter = std::max(enter, t);
      } else {
        if (t < enter) return false;
        leave = std::min(leave, t);
      }
      return true;
    };
    constexpr double kEdge = 0.5;
    if (!clip(-dc, c0 + kEdge) || !clip(dc, columns_ - kEdge - c0) || !clip(-dr, r0 + kEdge) ||
        !clip(dr, rows_ - kEdge - r0)) {
      return;
    }
    const double startC = c0 + enter * dc, startR = r0 + enter * dr;
    const double spanC = (leave - enter) * dc, spanR = (leave - enter) * dr;
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(spanC), std::fabs(spanR))));
    for (int s = 0; s <= steps; ++s) {
      const double t = steps == 0 ? 0 : static_cast<double>(s) / steps;
      Set(static_cast<int>(std::lround(startC + t * spanC)),
          static_cast<int>(std::lround(startR + t * spanR)));
    }
  }

 private:
  int columns_;
  int rows_;
  std::vector<bool> dots_;
};

class CurveScreen {
 public:
  explicit CurveScreen(const WorkData& data) : data_(data) {
    if (Several()) {
      for (const std::string& label : data.labels) expressions_.push_back(ToPage852(label));
    }
    std::vector<double> xs;
    for (int point = 0; point < Count(); ++point) xs.push_back(data.X(point));
    full_ = FitRange(xs);
    view_ = full_;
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
  int Count() const { return data_.xCount; }
  bool Several() const { return data_.CurveCount() > 1; }

  double DotColumn(double x) const {
    return (x - view_.low) / (view_.high - view_.low) * (layout_.FieldColumns() - 1);
  }
  double DotRow(double y) const {
    return (yRange_.high - y) / (yRange_.high - yRange_.low) * (layout_.DotRows() - 1);
  }
  bool InView(double x) const { return x >= view_.low && x <= view_.high; }

  int PointsIn(ValueRange range) const {
    int points = 0;
    for (int point = 0; point < Count(); ++point) {
      points += data_.X(point) >= range.low && data_.X(point) <= range.high;
    }
    return points;
  }

  // The y range refits to the points in view (of every curve, gaps left out).
  void FitYRange() {
    std::vector<double> ys;
    for (int curve = 0; curve < data_.CurveCount(); ++curve) {
      for (int point = 0; point < Count(); ++point) {
        if (InView(data_.X(point)) && !IsGap(point, curve)) ys.push_back(data_.Y(point, curve));
      }
    }
    if (ys.empty()) ys.push_back(data_.Y(cursor_, chosen_));
    yRange_ = FitRange(ys);
  }
  bool IsGap(int point, int curve) const { return data_.IsGap(data_.PointIndex(point, curve)); }

  // Keeps a view of the given width inside the whole range.
  ValueRange Clamped(double low, double width) const {
    if (width >= full_.high - full_.low) return full_;
    low = std::clamp(low, full_.low, full_.high - width);
    return {low, low + width};
  }

  void KeepCursorInView() {
    const double x = data_.X(cursor_);
    const double width = view_.high - view_.low;
    if (x < view_.low) view_ = Clamped(x, width);
    if (x > view_.high) view_ = Clamped(x - width, width);
  }

  void Zoom(double factor) {
    const double width = (view_.high - view_.low) * factor;
    const ValueRange next = Clamped(data_.X(cursor_) - width / 2, width);
    if (PointsIn(next) < 2) {
      con::WriteLayer("\a");
      return;
    }
    view_ = next;
  }

  void HandleKey(PlotKey key) {
    if (key.code == kKeyTab && Several()) {
      chosen_ = (chosen_ + 1) % data_.CurveCount();
      return;
    }
    const int tenth = std::max(1, Count() / 10);
    if (key.code == 0) {
      switch (key.scan) {
        case con::scan::kLeft:
          cursor_ = std::max(0, cursor_ - 1);
          break;
        case con::scan::kRight:
          cursor_ = std::min(Count() - 1, cursor_ + 1);
          break;
        case con::scan::kHome:
          cursor_ = 0;
          break;
        case con::scan::kEnd:
          cursor_ = Count() - 1;
          break;
        case con::scan::kPageUp:
          cursor_ = std::max(0, cursor_ - tenth);
          break;
        case con::scan::kPageDown:
          cursor_ = std::min(Count() - 1, cursor_ + tenth);
          break;
        default:
          return;
      }
      KeepCursorInView();
      return;
    }
    switch (key.code) {
      case '+':
        Zoom(0.5);
        break;
      case '-':
        Zoom(2);
        break;
      case '0':
        view_ = full_;
        break;
      default:
        break;
    }
  }

  void Draw() {
    FitYRange();
    ScreenCanvas canvas;
    std::vector<LegendEntry> legend;
    int legendRows = 0;
    if (Several()) {
      const int fieldRows = CurveLayout(canvas.LastColumn(), canvas.LastRow()).FieldRows();
      legend = PlanLegend(expressions_, 3, canvas.LastColumn() - 1,
                          std::max(1, fieldRows / kFieldRowsPerLegendRow));
      legendRows = legend.back().row + 1;
    }
    layout_ = CurveLayout(canvas.LastColumn(), canvas.LastRow(), legendRows);
    canvas.DrawFrame(PlotTitleText::Text(), ToPage852(data_.fileName),
                     Several() ? CurvesStatus::Text() : PlotStatusText::Text());
    DrawAxes(canvas);
    DrawCursorColumn(canvas);
    DrawCurves(canvas);
    if (Several()) {
      DrawCurveMarks(canvas);
      DrawLegend(canvas, legend);
    }
    DrawReadout(canvas);
    canvas.Show();
    PlaceCursor(3, layout_.readoutRow);
  }

  // The axes with their ticks, and the tick labels beside the field.
  void DrawAxes(ScreenCanvas& canvas) const {
    const bool yAxisInside = InView(0) && view_.low < 0;
    const bool xAxisInside = yRange_.low < 0 && yRange_.high >= 0;
    const int axisColumn =
        kFieldLeft + (yAxisInside ? static_cast<int>(std::lround(DotColumn(0))) : 0);
    const int axisRow = kFieldTop + (xAxisInside ? static_cast<int>(std::lround(DotRow(0))) / 2
                                                 : layout_.FieldRows() - 1);
    for (int column = kFieldLeft; column <= layout_.fieldRight; ++column) {
      canvas.Put(column, axisRow, glyph::kHorizontal, kAxisAttribute);
    }
    for (int row = kFieldTop; row <= layout_.fieldBottom; ++row) {
      canvas.Put(axisColumn, row, glyph::kVertical, kAxisAttribute);
    }

    double step = 0;
    int lastLabelEnd = 0;
    for (const double tick : RoundTicks(view_, layout_.XTickTarget(), step)) {
      const int column = kFieldLeft + static_cast<int>(std::lround(DotColumn(tick)));
      canvas.Put(column, axisRow, xAxisInside ? glyph::kCross : glyph::kTeeUp, kAxisAttribute);
      const std::string label = FormatTickLabel(tick, step, kLabelWidth);
      const int start = std::clamp(column - static_cast<int>(label.size() - 1) / 2, kLabelLeft,
                                   layout_.fieldRight - static_cast<int>(label.size()) + 1);
      if (start <= lastLabelEnd + 1) continue;
      canvas.Write(start, layout_.xLabelRow, label, kLabelAttribute, layout_.fieldRight);
      lastLabelEnd = start + static_cast<int>(label.size()) - 1;
    }
    for (const double tick : RoundTicks(yRange_, layout_.YTickTarget(), step)) {
      const int row = kFieldTop + static_cast<int>(std::lround(DotRow(tick))) / 2;
      canvas.Put(axisColumn, row, yAxisInside ? glyph::kCross : glyph::kTeeRight, kAxisAttribute);
      const std::string label = FormatTickLabel(tick, step, kLabelWidth);
      canvas.Write(kLabelLeft + kLabelWidth - static_cast<int>(label.size()), row, label,
                   kLabelAttribute);
    }
    char crossing = glyph::kCross;
    if (!xAxisInside && !yAxisInside) crossing = glyph::kCornerLowerLeft;
    if (!xAxisInside && yAxisInside) crossing = glyph::kTeeUp;
    if (xAxisInside && !yAxisInside) crossing = glyph::kTeeRight;
    canvas.Put(axisColumn, axisRow, crossing, kAxisAttribute);
  }

  void DrawCursorColumn(ScreenCanvas& canvas) const {
    const int column = kFieldLeft + static_cast<int>(std::lround(DotColumn(data_.X(cursor_))));
    for (int row = kFieldTop; row <= layout_.fieldBottom; ++row) {
      if (canvas.CharAt(column, row) == ' ') {
        canvas.Put(column, row, glyph::kLightShade, kCursorAttribute);
      }
    }
  }

  // The curves, the later ones first so that the first lies on top.
  void DrawCurves(ScreenCanvas& canvas) const {
    for (int curve = data_.CurveCount() - 1; curve >= 0; --curve) {
      DrawCurve(canvas, curve, CurveAttribute(curve));
    }
  }

  // Each curve's mark at the height where it crosses the cursor's column, in the column beside
  // it (right of it, left at the field's right edge), so that neither the cursor's column nor a
  // y label is hidden; the first curve's mark on top.
  void DrawCurveMarks(ScreenCanvas& canvas) const {
    const int cursorColumn =
        kFieldLeft + static_cast<int>(std::lround(DotColumn(data_.X(cursor_))));
    const int column = cursorColumn < layout_.fieldRight ? cursorColumn + 1 : cursorColumn - 1;
    for (int curve = data_.CurveCount() - 1; curve >= 0; --curve) {
      if (IsGap(cursor_, curve)) continue;
      const long dot = std::lround(DotRow(data_.Y(cursor_, curve)));
      if (dot < 0 || dot >= layout_.DotRows()) continue;
      canvas.Put(column, kFieldTop + static_cast<int>(dot) / 2, CurveMark(curve),
                 CurveAttribute(curve));
    }
  }

  void DrawLegend(ScreenCanvas& canvas, const std::vector<LegendEntry>& legend) const {
    for (const LegendEntry& entry : legend) {
      const int row = layout_.legendRow + entry.row;
      if (entry.curve == chosen_) canvas.Put(entry.column, row, '>', kCursorAttribute);
      canvas.Put(entry.column + 1, row, CurveMark(entry.curve), kReadoutAttribute);
      canvas.Write(entry.column + 3, row, std::string(2, glyph::kFullBlock),
                   CurveAttribute(entry.curve));
      canvas.Write(entry.column + kLegendEntryLead, row, entry.text, kLabelAttribute);
    }
  }

  // A curve's points joined in order, a gap breaking the line.
  void DrawCurve(ScreenCanvas& canvas, int curve, std::uint8_t curveAttribute) const {
    DotField field(layout_.FieldColumns(), layout_.DotRows());
    for (int point = 0; point < Count(); ++point) {
      if (IsGap(point, curve)) continue;
      const double c = DotColumn(data_.X(point)), r = DotRow(data_.Y(point, curve));
      if (point == 0 || IsGap(point - 1, curve)) {
        field.Line(c, r, c, r);
      } else {
        field.Line(DotColumn(data_.X(point - 1)), DotRow(data_.Y(point - 1, curve)), c, r);
      }
    }
    const int cursorColumn = static_cast<int>(std::lround(DotColumn(data_.X(cursor_))));
    for (int row = 0; row < layout_.FieldRows(); ++row) {
      for (int column = 0; column < layout_.FieldColumns(); ++column) {
        const bool upper = field.At(column, 2 * row), lower = field.At(column, 2 * row + 1);
        if (!upper && !lower) continue;
        const char dots = upper && lower ? glyph::kFullBlock
                          : upper        ? glyph::kUpperHalf
                                         : glyph::kLowerHalf;
        canvas.Put(kFieldLeft + column, kFieldTop + row, dots,
                   column == cursorColumn ? kCursorAttribute : curveAttribute);
      }
    }
  }

  // The cursor's point of the chosen curve; with several curves its mark before "f(x)".
  void DrawReadout(ScreenCanvas& canvas) const {
    const std::size_t value = 2 * data_.PointIndex(cursor_, chosen_);
    const std::string readout =
        std::string(PointWordText::Text()) + std::to_string(cursor_ + 1) + "   x = " +
        r6::FormatScientific(data_.values[2 * static_cast<std::size_t>(cursor_)], kValueWidth) +
        "   " + (Several() ? std::string{CurveMark(chosen_), ':', ' '} : std::string()) +
        "f(x) = " +
        (IsGap(cursor_, chosen_) ? std::string(GapReadoutText::Text())
                                 : r6::FormatScientific(data_.values[value + 1], kValueWidth));
    canvas.Write(3, layout_.readoutRow, readout, kReadoutAttribute, layout_.readoutEnd);
  }

  const WorkData& data_;
  CurveLayout layout_{con::kColumns, kLastRow};  // of the screen drawn last
  ValueRange full_;
  ValueRange view_;
  ValueRange yRange_;
  std::vector<std::string> expressions_;  // several curves: their expressions in code page 852
  int cursor_ = 0;
  int chosen_ = 0;  // the curve the readout reads
};

}  // namespace

void ShowCurve(const WorkData& data) {
  CurveScreen(data).Run();
}

}  // namespace plot
