// The two screens of the text-screen plot and what they share (internal to exprplot).
#pragma once

#include <cstdint>
#include <string>

#include "console/page_text.h"
#include "exprplot/command_line.h"
#include "exprplot/screen_canvas.h"
#include "workfile/reader.h"

namespace plot {

// The title of every plot screen and the status line of its bottom row.
using PlotTitleText = con::Cp852Text<"Függvényábrázolás", "Function plot">;
using PlotStatusText = con::Cp852Text<"Nyilak: mozgás  +/-: nagyítás  0: teljes kép  Esc: vége",
                                      "Arrows: move  +/-: zoom  0: whole plot  Esc: end">;
// The readout's value at a gap, a point without a value: "not defined".
using GapReadoutText = con::Cp852Text<"nincs értelmezve", "not defined">;

// A key as the plots see it: a plain code, or an extended key's scan code (con::scan::
// kScreenResized when the terminal's size changed: the plot is drawn again at the new size).
struct PlotKey {
  std::uint8_t code = 0;  // 0 for an extended key
  std::uint8_t scan = 0;
};
PlotKey ReadPlotKey();
// Esc or q: the plot ends.
bool IsEndKey(PlotKey key);

// The curve of an interval file, until an end key.
void ShowCurve(const WorkData& data);
// The map of a grid file, until an end key.
void ShowGridMap(const WorkData& data, const PlotOptions& options);

// Puts the hardware cursor at (column, row) of the whole screen.
void PlaceCursor(int column, int row);

}  // namespace plot
