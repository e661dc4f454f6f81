// A plot as exprplot hands it to the export program, computed (exprplot -e) or read from a work
// file and checked, on the export program's standard input: one line of JSON,
//
//   {"kind": "interval" | "grid", "xCount": N, "yCount": M, "labels": ["EXPR", ...]}
//
// with no labels ("labels": []) for a work file's plot, whose file the export program is named;
// then the values as WorkData::numbers holds them (an interval: x and f(x) per point, curve after
// curve; a grid: z per point, X fastest), each the 8 bytes of its double in the machine's own
// order, and one byte per point of each curve (a grid: per value), 1 for a gap and 0 else. Both
// programs are of one build on one machine; the bytes carry the values' bits as they are, and
// cost nothing to write and read, where decimal texts of many values would take longer than the
// drawing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "workfile/reader.h"

namespace plot {

// The text that names a computed plot (its frame label and default title): the expressions
// separated by ", ".
std::string ExpressionsText(const std::vector<std::string>& labels);

std::string FormatPlotData(const WorkData& data);

// Reads FormatPlotData's text into `data` (its numbers, gaps, labels and counts). With `workFile`
// empty it is a computed plot, which has labels, and fileName is the expressions' text; else the
// plot of that work file, which has none, and fileName is `workFile`. False, with one line in
// `error`, when it is not such a text.
[[nodiscard]] bool ParsePlotData(std::string_view text, std::string_view workFile, WorkData& data,
                                 std::string& error);

}  // namespace plot
