// exprplot -e: the plot computed from expressions by the calculator's own pipeline, evaluator and
// tabulations, so that every plotted value is bit for bit the one exprcalc -e gives.
#pragma once

#include <string>
#include <vector>

#include "exprplot/command_line.h"
#include "workfile/reader.h"
#include "workfile/writer.h"

namespace plot {

struct ComputedPlot {
  // 0 while something is left to draw; else the exit code: kCheckerExitCode (a refused
  // expression: nothing was computed), kUsageExitCode, or kFaultExitCode (no point has a value).
  int exitCode = 0;
  std::vector<std::string> errorLines;  // for standard error, without the program's name
  WorkData data;                        // the curves that have a point at least, or the grid
  std::string table;                    // the --tsv text
  // --workfile: the work file's text, complete only when no point faulted.
  bool workFileComplete = false;
  calc::WorkFileText workFile;
};

// Computes options.expressions over options.compute's interval or grid. Every expression is
// compiled and checked first (a refusal ends it before any point); then each is tabulated as
// exprcalc tabulates it, a point whose evaluation faults is a gap, and errorLines gets one line
// per expression and kind of fault, for its first point (exprcalc's line for that point). A curve
// with no point left is dropped. The --tsv table holds each curve's points as exprcalc prints
// them, a gap as an empty line and the curves apart by two (gnuplot's blocks); a grid's points
// with a value.
ComputedPlot ComputePlot(const PlotOptions& options);

}  // namespace plot
