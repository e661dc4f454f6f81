// Ranges, ticks and labels of a plot.
#include "exprplot/plot_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plot {

// Works out the numbers behind a plot's drawing and keeps no state between calls. A range comes
// from FitRange by way of WidenIfFlat, because the tick and level computations need one with a
// width. RoundTicks then gives the ticks together with the step, which both label formatters take
// to recognise zero. Grid coordinates and line thinning stand apart from that path.
ValueRange WidenIfFlat(double low, double high) {
  if (low < high) return {low, high};
  const double half = std::max(1.0, std::fabs(low) / 10);
  return {low - half, low + half};
}

ValueRange FitRange(std::span<const double> values) {
  // No values give [-1, 1], so a caller still gets a range it can divide by.
  if (values.empty()) return WidenIfFlat(0, 0);
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  return WidenIfFlat(*low, *high);
}

std::vector<double> RoundTicks(ValueRange range, int target, double& step) {
  // Half the ends first: the width of [-1.7e38, 1.7e38] itself would be beyond a Real6 but not
  // beyond a double; halving keeps every step computation far from the double's limits too.
  const double width = range.high / 2 - range.low / 2;
  const double rough = 2 * width / std::max(1, target);
  // Needs low < high, since the logarithm of a zero width is not finite. For [0, 10] and target 5,
  // rough is 2, power 1 and fraction 2, so the step is 2 and the ticks are 0, 2, ... 10.
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  const double fraction = rough / power;
  step = (fraction < 1.5 ? 1 : fraction < 3.5 ? 2 : fraction < 7.5 ? 5 : 10) * power;
  std::vector<double> ticks;
  const double first = std::ceil(range.low / step);
  const double last = std::floor(range.high / step);
  // Each tick is a whole multiple of the step rather than a running sum, so rounding errors do not
  // pile up.
  for (double k = first; k <= last && ticks.size() < 64; ++k) ticks.push_back(k * step);
  return ticks;
}

std::string FormatTickLabel(double value, double step, std::size_t width) {
  // Also turns a negative zero into 0, which %g would print as "-0".
  if (std::fabs(value) < std::fabs(step) * 1e-6) value = 0;
  char text[32];
  // At width 8, -0.0000123457 is too long down to precision 3 ("-1.23e-05") and becomes
  // "-1.2e-05".
  for (int precision = 6; precision >= 1; --precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (std::string_view(text).size() <= width) return text;
  }
  return std::string(text).substr(0, width);
}

std::vector<std::string> FormatLabelsAlike(std::span<const double> values, double step,
                                           std::size_t width) {
  std::vector<std::string> labels;
  for (int precision = 6; precision >= 1; --precision) {
    labels.clear();
    bool fits = true;
    for (double value : values) {
      if (std::fabs(value) < std::fabs(step) * 1e-6) value = 0;
      char text[32];
      std::snprintf(text, sizeof text, "%.*g", precision, value);
      // Labels are still collected after one is too long: the cut after the loop needs the whole
      // set of the last pass.
      fits = fits && std::string_view(text).size() <= width;
      labels.emplace_back(text);
    }
    if (fits) return labels;
  }
  for (std::string& label : labels) label = label.substr(0, width);
  return labels;
}

double MapLevelBound(ValueRange range, int level, int levels) {
  // Returned as it is, so that rounding cannot move the top bound off the range's end.
  if (level >= levels) return range.high;
  return range.low + (range.high - range.low) * level / levels;
}

int MapLevelOf(ValueRange range, double z, int levels) {
  const double place = (z - range.low) / (range.high - range.low) * levels;
  // For [0, 14] and 7 levels, z = 7 gives place 3.5 and level 3; z = 14 gives place 7, which the
  // clamp brings down to 6.
  return std::clamp(static_cast<int>(place), 0, levels - 1);
}

double GridCoordinate(const AxisRange& range, int index, int count) {
  if (!range.given) return index + 1;
  if (index == count - 1) return r6::ToDouble(range.end);
  const long double start = r6::ToDouble(range.start);
  const long double end = r6::ToDouble(range.end);
  return static_cast<double>(start + index * (end - start) / (count - 1));
}

r6::Real6 GridCoordinateReal(const AxisRange& range, int index, int count) {
  if (!range.given) return r6::FromInteger(index + 1);
  // Both ends are returned as given, without a trip through long double; a single point also
  // returns here, before the division by count - 1.
  if (index == 0) return range.start;
  if (index == count - 1) return range.end;
  const long double start = r6::ToDouble(range.start);
  const long double end = r6::ToDouble(range.end);
  return r6::FromLongDouble(start + index * (end - start) / (count - 1)).value;
}

namespace {

// Whether each point strictly between `from` and `to` lies within `tolerance` of their segment
// (squared distances: no root taken).
bool PointsNearSegment(std::span<const double> xs, std::span<const double> ys, std::size_t from,
                       std::size_t to, double tolerance) {
  const double dx = xs[to] - xs[from], dy = ys[to] - ys[from];
  const double squared = dx * dx + dy * dy;
  const double reach = tolerance * tolerance;
  for (std::size_t k = from + 1; k < to; ++k) {
    const double px = xs[k] - xs[from], py = ys[k] - ys[from];
    // The nearest place on the segment as a fraction of its length, clamped so that a point beyond
    // an end is measured to that end. When both ends coincide, the distance is to that one point.
    const double along = squared == 0 ? 0 : std::clamp((px * dx + py * dy) / squared, 0.0, 1.0);
    const double ox = px - along * dx, oy = py - along * dy;
    if (ox * ox + oy * oy > reach) return false;
  }
  return true;
}

}  // namespace

std::vector<std::size_t> NeededLinePoints(std::span<const double> xs, std::span<const double> ys,
                                          double tolerance) {
  std::vector<std::size_t> needed;
  const std::size_t count = std::min(xs.size(), ys.size());
  if (count == 0) return needed;
  needed.push_back(0);
  // The segment from `anchor` reaches `end`, and grows while the points it passes stay near it.
  std::size_t anchor = 0, end = 1;
  while (end + 1 < count) {
    const std::size_t next = end + 1;
    // Every passed point is tested again because the segment turns with each new end; the limit
    // bounds that repeated work.
    if (next - anchor <= kMaxPointsLeftOut + 1 &&
        PointsNearSegment(xs, ys, anchor, next, tolerance)) {
      end = next;
      continue;
    }
    // `end` is the last point that passed, or the anchor's direct neighbour, which leaves nothing
    // out. For (0,0), (1,0), (2,0), (3,5) and tolerance 0.5, reaching for the last point fails, so
    // the result is 0, 2, 3.
    needed.push_back(end);
    anchor = end;
    end = anchor + 1;
  }
  // The loop only adds points before the last, so this is no duplicate; a single point is already
  // in.
  if (count > 1) needed.push_back(count - 1);
  return needed;
}

}  // namespace plot
