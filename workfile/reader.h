// Reading the calculator's work files, the data of every plot. A small library of its own (it
// needs only Real6), so that the calculator's tests can read back what the calculator wrote.
//
// "munka1.tmp" (a tabulated interval): line 1 the count of points, 2..800; then 2 x count lines,
// x and f(x) of each point in turn, no x below the one before it. "munka2.tmp" (a grid): lines 1
// and 2 the counts of grid points along X and along Y, 2..30 each; then X count x Y count values,
// X running fastest. Exactly the calculator's layout is read: counts in decimal digits (no sign,
// blank or leading zero), every value in the 17-character form exactly as the calculator writes
// that number, every line ended in CR LF, nothing after the last.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "real6/real6.h"
#include "workfile/layout.h"

namespace plot {

using workfile::kGridFileName;
using workfile::kIntervalFileName;
using workfile::kMaxGridPoints;
using workfile::kMaxIntervalPoints;
using workfile::kMinPoints;

enum class WorkKind : std::uint8_t { wkInterval, wkGrid };

// The contents of a work file. Values are Real6 as the calculator reads them; `numbers` holds the
// same values as doubles (every Real6 is one exactly) for scaling and drawing.
struct WorkData {
  WorkKind kind = WorkKind::wkInterval;
  std::string fileName;  // as it was named to the reader
  int xCount = 0;        // interval: the number of points; grid: points along X
  int yCount = 0;        // grid: points along Y; interval: 0
  // Interval: x1, f(x1), x2, f(x2), ...; grid: z of every point, X fastest.
  std::vector<r6::Real6> values;
  std::vector<double> numbers;

  // A plot computed from expressions (exprplot -e), empty for a work file: the expression of
  // each curve (a grid's one), UTF-8; and per value of f or z, whether its point is a gap (its
  // evaluation faulted; its value is then 0). Curve c of an interval holds the 2 x xCount values
  // from 2 x c x xCount on, every curve over the same x values.
  std::vector<std::string> labels;
  std::vector<bool> gaps;

  int CurveCount() const {
    return kind == WorkKind::wkInterval && !labels.empty() ? static_cast<int>(labels.size()) : 1;
  }
  // The index of curve `curve`'s point `point` among its points (of `gaps`).
  std::size_t PointIndex(int point, int curve = 0) const {
    return static_cast<std::size_t>(curve) * static_cast<std::size_t>(xCount) +
           static_cast<std::size_t>(point);
  }
  // Interval points, 0-based (a curve's x and f(x)).
  double X(int point) const { return numbers[2 * static_cast<std::size_t>(point)]; }
  double Y(int point, int curve = 0) const { return numbers[2 * PointIndex(point, curve) + 1]; }
  // Whether an interval point or a grid value (by its index in the file's order) is a gap.
  bool IsGap(std::size_t index) const { return !gaps.empty() && gaps[index]; }
  // Grid values by 0-based column i (along X) and row j (along Y).
  double Z(int i, int j) const {
    return numbers[static_cast<std::size_t>(j) * static_cast<std::size_t>(xCount) +
                   static_cast<std::size_t>(i)];
  }
};

// The outcome of reading: the data, or one line (UTF-8, in the messages' language) that names the
// file, the line and what was expected there, quoting at most 40 characters of the line, e.g.
// "munka1.tmp, line 7: the line ends in LF, CR LF needed: ' 1.0000000000E+00'".
struct ReadOutcome {
  bool ok = false;
  WorkData data;
  std::string error;
};

// Reads the work file `path`. Never blocks: a FIFO, a device or a directory is refused, as is a
// file of any other layout; reading stops at the first fault, so no file is read further than
// the lines its counts ask for and one more.
[[nodiscard]] ReadOutcome ReadWorkFile(const std::string& path);

// The same for bytes already in memory, `name` standing for the file in the messages.
[[nodiscard]] ReadOutcome ParseWorkFile(std::string_view bytes, const std::string& name);

// The work file to read when none is named: "munka1.tmp" or "munka2.tmp" in `directory`, the one
// modified last when both exist (munka1.tmp on the same time). False, with the message in
// `error`, when neither exists.
[[nodiscard]] bool ChooseWorkFile(const std::string& directory, std::string& path,
                                  std::string& error);

}  // namespace plot
