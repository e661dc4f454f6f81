// The text-screen plot: the work file drawn on the console's screen in code page 852, in the frame
// of the workbench's programs, with a cursor that reads the points out. The screen follows the
// terminal's size: 80x25 (everything the plot shows then lies in rows 1..24, so an 80x24 view
// shows it all), or a larger terminal's whole size, the plot drawn again at each change of it.
#pragma once

#include "exprplot/command_line.h"
#include "workfile/reader.h"

namespace plot {

// Shows `data` on the started console and follows the keys until Esc or q (and the terminal's
// size). An interval is drawn
// as a curve; a grid as a map of seven colour levels, or five shades when the colours are not
// shown (con::ColoursShown()). `options` gives the grid's coordinates (--x, --y).
void ShowPlot(const WorkData& data, const PlotOptions& options);

}  // namespace plot
