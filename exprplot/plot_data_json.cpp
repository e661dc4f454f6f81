// The plot exprplot hands to the export program: written by the one, read by the other.
#include "exprplot/plot_data_json.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "exprplot/command_line.h"
#include "system/messages.h"

namespace plot {

namespace {

// The number of values a plot of `kind` with these counts holds.
std::size_t ValueCount(WorkKind kind, std::int64_t xCount, std::int64_t yCount,
                       std::size_t curves) {
  // Both counts are still 64-bit here, so the product is formed before the cast. ParsePlotData
  // checks their range first, which keeps a negative count out.
  if (kind == WorkKind::wkGrid) return static_cast<std::size_t>(xCount * yCount);
  return 2 * curves * static_cast<std::size_t>(xCount);
}

}  // namespace

std::string ExpressionsText(const std::vector<std::string>& labels) {
  std::string text;
  for (const std::string& label : labels) text += (text.empty() ? "" : ", ") + label;
  return text;
}

std::string FormatPlotData(const WorkData& data) {
  const nlohmann::json header = {{"kind", data.kind == WorkKind::wkGrid ? "grid" : "interval"},
                                 {"xCount", data.xCount},
                                 {"yCount", data.yCount},
                                 {"labels", data.labels}};
  // An unindented dump is one line and escapes line breaks inside labels, so the first newline in
  // the text ends the header.
  std::string text = header.dump() + "\n";
  // Gap flags go by point, not by number: two interval curves of 100 points hold 400 numbers but
  // 200 flags.
  const std::size_t stride = data.kind == WorkKind::wkInterval ? 2 : 1;
  const std::size_t points = data.numbers.size() / stride;
  const std::size_t start = text.size();
  text.resize(start + data.numbers.size() * sizeof(double) + points);
  std::memcpy(text.data() + start, data.numbers.data(), data.numbers.size() * sizeof(double));
  char* gaps = text.data() + start + data.numbers.size() * sizeof(double);
  for (std::size_t k = 0; k < points; ++k) gaps[k] = data.IsGap(k) ? 1 : 0;
  return text;
}

bool ParsePlotData(std::string_view text, std::string_view workFile, WorkData& data,
                   std::string& error) {
  // Set before any check so that each early return already carries the message; only success
  // clears it.
  error = con::MessageText("the plot handed over by exprplot is malformed");
  const std::size_t lineEnd = text.find('\n');
  if (lineEnd == std::string_view::npos) return false;
  // With exceptions turned off, bad JSON gives a discarded value, which the object test below
  // rejects.
  const nlohmann::json object = nlohmann::json::parse(text.substr(0, lineEnd), nullptr, false);
  if (!object.is_object()) return false;
  const auto kind = object.find("kind");
  const auto xCount = object.find("xCount"), yCount = object.find("yCount");
  const auto labels = object.find("labels");
  // The last condition ties the labels to the source: they must be empty exactly when a work file
  // is named.
  if (kind == object.end() || xCount == object.end() || yCount == object.end() ||
      labels == object.end() || !kind->is_string() || !xCount->is_number_integer() ||
      !yCount->is_number_integer() || !labels->is_array() || labels->empty() != !workFile.empty()) {
    return false;
  }
  const bool grid = *kind == "grid";
  if (!grid && *kind != "interval") return false;
  const std::int64_t nx = *xCount, ny = *yCount;
  const std::int64_t max = grid ? kMaxComputedGridPoints : kMaxComputedPoints;
  // Checked in 64 bits, before the narrowing to int and before the counts size any buffer. An
  // interval must carry a yCount of 0.
  if (nx < kMinPoints || nx > max || (grid ? (ny < kMinPoints || ny > max) : ny != 0)) return false;
  if (grid && workFile.empty() && labels->size() != 1) return false;
  WorkData read;
  read.kind = grid ? WorkKind::wkGrid : WorkKind::wkInterval;
  read.xCount = static_cast<int>(nx);
  read.yCount = static_cast<int>(ny);
  for (const nlohmann::json& label : *labels) {
    if (!label.is_string()) return false;
    read.labels.push_back(label.get<std::string>());
  }
  // A work file's interval has no labels yet holds one curve, hence the minimum of 1.
  const std::size_t count =
      ValueCount(read.kind, nx, ny, std::max<std::size_t>(1, read.labels.size()));
  const std::size_t points = count / (grid ? 1 : 2);
  const std::string_view bytes = text.substr(lineEnd + 1);
  // The exact length keeps the copy and the flag loop within the text: 400 numbers and 200 flags
  // need 3400 bytes.
  if (bytes.size() != count * sizeof(double) + points) return false;
  read.numbers.resize(count);
  std::memcpy(read.numbers.data(), bytes.data(), count * sizeof(double));
  read.gaps.resize(points);
  for (std::size_t k = 0; k < points; ++k) {
    const char gap = bytes[count * sizeof(double) + k];
    if (gap != 0 && gap != 1) return false;
    read.gaps[k] = gap == 1;
  }
  // Points marked as gaps are tested too, so their numbers must also be finite.
  for (std::size_t k = 0; k < count; ++k) {
    if (!std::isfinite(read.numbers[k])) return false;
  }
  read.fileName = workFile.empty() ? ExpressionsText(read.labels) : std::string(workFile);
  // Assigned only after the last check, so a rejected text leaves the caller's data as it was.
  data = std::move(read);
  error.clear();
  return true;
}

}  // namespace plot
