// The --tsv lines.
#include "exprplot/table_output.h"

#include "exprplot/plot_scale.h"

namespace plot {

namespace {

// Builds the whole table in memory as one string, reading the work file's flat value array in one
// of two layouts: x and f(x) in turn for an interval, rows of xCount values for a grid. Values and
// given coordinates share one width.
constexpr int kValueWidth = 17;

std::string Coordinate(const AxisRange& range, int index, int count) {
  if (!range.given) return std::to_string(index + 1);
  return r6::FormatScientific(GridCoordinateReal(range, index, count), kValueWidth);
}

}  // namespace

std::string FormatTable(const WorkData& data, const PlotOptions& options) {
  std::string table;
  if (data.kind == WorkKind::wkInterval) {
    // Two values, a tab and a line feed make 36 bytes per point.
    table.reserve(static_cast<std::size_t>(data.xCount) * (2 * kValueWidth + 2));
    // Comparing k + 1 skips an unpaired last value and copes with an empty array.
    for (std::size_t k = 0; k + 1 < data.values.size(); k += 2) {
      table += r6::FormatScientific(data.values[k], kValueWidth);
      table += '\t';
      table += r6::FormatScientific(data.values[k + 1], kValueWidth);
      table += '\n';
    }
    return table;
  }
  for (int j = 0; j < data.yCount; ++j) {
    const std::string y = Coordinate(options.y, j, data.yCount);
    for (int i = 0; i < data.xCount; ++i) {
      table += Coordinate(options.x, i, data.xCount);
      table += '\t';
      table += y;
      table += '\t';
      // With xCount 5, j = 2 and i = 3 read value 13.
      table += r6::FormatScientific(
          data.values[static_cast<std::size_t>(j) * static_cast<std::size_t>(data.xCount) +
                      static_cast<std::size_t>(i)],
          kValueWidth);
      table += '\n';
    }
  }
  return table;
}

}  // namespace plot
