// A computed plot (exprplot -e) as exprplot hands it to the export program: one JSON object on the
// export program's standard input,
//
//   {"kind": "interval" | "grid", "xCount": N, "yCount": M, "labels": ["EXPR", ...],
//    "numbers": [...]}
//
// `numbers` as WorkData::numbers holds them (an interval: x and f(x) per point, curve after
// curve; a grid: z per point, X fastest), null for a gap; each double is written so that it reads
// back to the same bits.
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

// Reads FormatPlotData's text into `data` (its numbers, gaps, labels and counts; fileName the
// expressions' text). False, with one line in `error`, when it is not such a text.
[[nodiscard]] bool ParsePlotData(std::string_view text, WorkData& data, std::string& error);

}  // namespace plot
