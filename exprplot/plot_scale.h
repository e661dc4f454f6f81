// The scales of a plot, shared by the text screen and the export: value ranges that always have a
// width, tick positions at round numbers, short tick labels, and the grid's coordinates.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "exprplot/command_line.h"

namespace plot {

struct ValueRange {
  double low = 0;
  double high = 0;
};

// The range of `values`. A single value c (a constant function) gives c +- max(1, |c| / 10), so
// that it lies at mid-height.
ValueRange FitRange(std::span<const double> values);
// The same for a range whose ends are already known.
ValueRange WidenIfFlat(double low, double high);

// Ticks at the multiples of a round step (1, 2 or 5 times a power of ten) inside [low, high],
// about `target` of them (at least two when the range allows). The step is returned too.
std::vector<double> RoundTicks(ValueRange range, int target, double& step);

// A tick label of at most `width` characters (8 on the screen): the value in the shortest %g form
// that fits; values within a millionth of `step` of zero are 0.
std::string FormatTickLabel(double value, double step, std::size_t width = 8);

// Labels of `values` at one precision: the most significant digits (6 at most) at which every
// label fits in `width` characters, in the %g form; values within a millionth of `step` of zero
// are 0.
std::vector<std::string> FormatLabelsAlike(std::span<const double> values, double step,
                                           std::size_t width = 8);

// The levels of a grid's map, on the screen in colour and in the export: equal-width bins from
// the smallest value to the largest.
inline constexpr int kMapLevels = 7;
// The lower bound of 0-based `level` of `levels` bins over `range`; `levels` itself gives
// range.high.
double MapLevelBound(ValueRange range, int level, int levels);
// The 0-based level of `levels` bins over `range` (which has a width) that value `z` lies in; the
// range's high end is in the last.
int MapLevelOf(ValueRange range, double z, int levels);

// The coordinate of 0-based grid point `index` of `count` along an axis: start + index x (end -
// start) / (count - 1) for a given range, else the point's number counted from 1.
double GridCoordinate(const AxisRange& range, int index, int count);
// The same as a Real6 (the nearest to the exact coordinate), for the 17-character form.
r6::Real6 GridCoordinateReal(const AxisRange& range, int index, int count);

// The points of a line through (xs[k], ys[k]), page coordinates, that its drawing needs: the
// indexes, in order, of the first and the last point and of each point that cannot be left out
// without the line moving more than `tolerance` (in page units) from it. A left-out point lies
// within `tolerance` of the segment drawn past it. Each segment spans at most kMaxPointsLeftOut
// points, so that a long straight run costs little to thin.
inline constexpr std::size_t kMaxPointsLeftOut = 32;
std::vector<std::size_t> NeededLinePoints(std::span<const double> xs, std::span<const double> ys,
                                          double tolerance);

}  // namespace plot
