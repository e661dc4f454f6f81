// The text-screen plot: picks the screen for the kind of file, and the keys both screens read.
// The plot takes the whole terminal: the screen follows its size.
#include "exprplot/text_plot.h"

#include "console/console.h"
#include "exprplot/text_plot_parts.h"

namespace plot {

PlotKey ReadPlotKey() {
  PlotKey key;
  key.code = con::ReadKeyCode();
  if (key.code == 0) key.scan = con::ReadKeyCode();
  return key;
}

bool IsEndKey(PlotKey key) {
  return key.code == con::kKeyEscape || key.code == 'q' || key.code == 'Q';
}

void PlaceCursor(int column, int row) {
  con::SetWindow(1, 1, con::ScreenColumns(), con::ScreenRows());
  con::MoveCursor(column, row);
}

void ShowPlot(const WorkData& data, const PlotOptions& options) {
  con::FollowTerminalSize();
  if (data.kind == WorkKind::wkInterval) {
    ShowCurve(data);
  } else {
    ShowGridMap(data, options);
  }
}

}  // namespace plot
