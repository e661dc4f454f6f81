// The text-screen plot: the work file drawn on the console's 80x25 screen in code page 852, in
// the frame of the workbench's programs, with a cursor that reads the points out. Everything it
// shows lies in rows 1..24, so an 80x24 view shows it all.
#pragma once

#include "exprplot/command_line.h"
#include "workfile/reader.h"

namespace plot {

// Shows `data` on the started console and follows the keys until Esc or q. An interval is drawn
// as a curve; a grid as a map of seven colour levels, or five shades when the colours are not
// shown (con::ColoursShown()). `options` gives the grid's coordinates (--x, --y).
void ShowPlot(const WorkData& data, const PlotOptions& options);

}  // namespace plot
