// The tabulations of a function of one or two independent variables: the dialogue for the
// interval or the grid, one screen line per point, and the work file for the plotting program.
#pragma once

#include "exprcalc/formula.h"

namespace calc {

inline constexpr const char* kIntervalFileName = "munka1.tmp";
inline constexpr const char* kGridFileName = "munka2.tmp";

// Asks an interval (start below end) and a count of 2..800, evaluates the formula with X at start
// and at the running sums of the step (end - start) / (count - 1), writes "f(x)= y" per point, and
// replaces "munka1.tmp" in the current directory with the count and x, y per point. If a point
// faults, or the file cannot be written, the file is left as it was and a line says so.
void TabulateInterval(const Formula& formula);

// The same over a grid: an X range and a count of 2..30, then a Y range and a count of 2..30;
// X runs fastest, summed afresh in every row, Y is summed over the rows. "munka2.tmp" gets the two
// counts and the value at every grid point.
void TabulateGrid(const Formula& formula);

}  // namespace calc
