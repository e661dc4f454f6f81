// The data of a work file as plain text for other tools: one point per line, tab-separated.
#pragma once

#include <string>

#include "exprplot/command_line.h"
#include "workfile/reader.h"

namespace plot {

// Interval: "x<TAB>f(x)" per point. Grid: "x<TAB>y<TAB>z" per point, X fastest, where x and y
// are the grid points' numbers from 1, or their coordinates when --x / --y give the range. Every
// value in the 17-character scientific form the calculator writes; lines end in LF.
std::string FormatTable(const WorkData& data, const PlotOptions& options);

}  // namespace plot
