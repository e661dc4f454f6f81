// The tabulations of a function of one or two independent variables: the dialogue for the
// interval or the grid, one screen line per point, and the work file for the plotting program.
#pragma once

#include <cstdint>
#include <string>

#include "exprcalc/evaluate.h"
#include "exprcalc/formula.h"
#include "real6/real6.h"
#include "workfile/layout.h"
#include "workfile/writer.h"

namespace calc {

using workfile::kGridFileName;
using workfile::kIntervalFileName;
using workfile::kMaxGridPoints;
using workfile::kMaxIntervalPoints;
inline constexpr int kWorkFileWidth = workfile::kValueWidth;

// One axis of a tabulation: its start, its step and its number of points (the dialogue's at most
// kMaxIntervalPoints or kMaxGridPoints; a plot computed from the command line takes more).
struct Axis {
  r6::Real6 start;
  r6::Real6 step;
  std::uint32_t count = 0;
};

// True when start < end and end - start is a Real6 (a difference beyond the largest magnitude has
// no step); `width` then gets end - start. The dialogue asks again until this holds.
[[nodiscard]] bool AcceptRange(r6::Real6 start, r6::Real6 end, r6::Real6& width);
// True when `count` lies in 2..`max`.
[[nodiscard]] constexpr bool AcceptCount(std::uint32_t count, std::uint32_t max) {
  return count >= 2 && count <= max;
}
// The axis from `start` over `width` in `count` points: the step width / (count - 1) is computed
// once, as one Real6 division.
Axis MakeAxis(r6::Real6 start, r6::Real6 width, std::uint32_t count);

// A coordinate as a point keeps it: its decimal digits, made once for every text form it is
// shown in, while it is a Real6.
struct Coordinate {
  bool valid = true;
  r6::DecimalDigits digits;  // while valid
  r6::Real6 value;           // while valid

  // Appends the screen form: fixed, width 5 with 2 decimals, or the overflow text when invalid.
  void AppendShown(std::string& out) const;
};

// A running coordinate: start, then start plus the step as often as the point's place; an
// addition beyond the largest Real6 makes it invalid.
struct RunningCoordinate {
  r6::Real6 value;
  Coordinate kept;

  explicit RunningCoordinate(r6::Real6 start)
      : value(start), kept{true, r6::MakeDecimalDigits(start), start} {}
  void Advance(r6::Real6 step);
};

// One computed point: its coordinates, and its result's fault or the result's decimal digits
// (made once for the screen and the work file).
struct TabulatedPoint {
  Coordinate x;
  Coordinate y;
  r6::DecimalDigits digits;  // of the result when it has no fault
  EvalFault fault = EvalFault::efNone;
  r6::Real6 value;  // the result when it has no fault

  // Appends the result's text: the 17-character form, or the fault's text.
  void AppendValue(std::string& out) const;
};

// Takes each point of a tabulation as it is computed (X fastest in a grid), so that nothing is
// kept per point: the dialogue makes its screen lines of them, the batch mode its output lines.
class PointSink {
 public:
  virtual void Take(const TabulatedPoint& point) = 0;

 protected:
  ~PointSink() = default;
};

// A tabulation's outcome: whether any point faulted, whether an interval ran along Y, and the work
// file's text (complete only when no point faulted).
struct Tabulation {
  bool faulted = false;
  bool alongY = false;
  WorkFileText workFile;
};

// Whether an interval of the formula runs along Y: Y is its only independent variable (Y alone
// counts as one, as X alone does). Otherwise it runs along X.
[[nodiscard]] bool RunsAlongY(const Formula& formula);
// The coordinate an interval runs along, at `point`.
inline const Coordinate& Abscissa(const TabulatedPoint& point, bool alongY) {
  return alongY ? point.y : point.x;
}

// The points of an interval: the abscissa at the axis start and at the running sums of its step,
// and the other variable zero, each handed to `sink` as it is computed. The abscissa is Y when Y
// is the only independent variable, X otherwise. The work file's lines are the count, then the
// abscissa and the value per point.
Tabulation ComputeInterval(const Formula& formula, const Axis& axis, PointSink& sink);
// The points of a grid: X runs fastest, summed afresh in every row, Y is summed over the rows.
// The work file's lines are the two counts, then the value per point.
Tabulation ComputeGrid(const Formula& formula, const Axis& xAxis, const Axis& yAxis,
                       PointSink& sink);

// Asks an interval (start below end) and a count of 2..800, evaluates the formula with its
// independent variable (X, or Y when it is the only one) at start and at the running sums of the
// step (end - start) / (count - 1), writes "f(x)= y" per point, and replaces "munka1.tmp" in the
// current directory with the count and x, y per point. If a point faults, or the file cannot be
// written, the file is left as it was and a line says so.
void TabulateInterval(const Formula& formula);

// The same over a grid: an X range and a count of 2..30, then a Y range and a count of 2..30;
// X runs fastest, summed afresh in every row, Y is summed over the rows. "munka2.tmp" gets the two
// counts and the value at every grid point.
void TabulateGrid(const Formula& formula);

}  // namespace calc
