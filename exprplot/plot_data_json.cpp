// The computed plot's JSON, written by exprplot and read by the export program.
#include "exprplot/plot_data_json.h"

#include <nlohmann/json.hpp>

#include "exprplot/command_line.h"
#include "system/messages.h"

namespace plot {

namespace {

// The number of values a plot of `kind` with these counts holds.
std::size_t ValueCount(WorkKind kind, std::int64_t xCount, std::int64_t yCount,
                       std::size_t curves) {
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
  nlohmann::json numbers = nlohmann::json::array();
  const std::size_t stride = data.kind == WorkKind::wkInterval ? 2 : 1;
  for (std::size_t k = 0; k < data.numbers.size(); ++k) {
    const bool gap = (stride == 1 || k % 2 == 1) && data.IsGap(k / stride);
    if (gap) {
      numbers.push_back(nullptr);
    } else {
      numbers.push_back(data.numbers[k]);
    }
  }
  const nlohmann::json object = {{"kind", data.kind == WorkKind::wkGrid ? "grid" : "interval"},
                                 {"xCount", data.xCount},
                                 {"yCount", data.yCount},
                                 {"labels", data.labels},
                                 {"numbers", std::move(numbers)}};
  return object.dump();
}

bool ParsePlotData(std::string_view text, WorkData& data, std::string& error) {
  error = con::MessageText("the computed plot handed over by exprplot is malformed");
  const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
  if (!object.is_object()) return false;
  const auto kind = object.find("kind");
  const auto xCount = object.find("xCount"), yCount = object.find("yCount");
  const auto labels = object.find("labels"), numbers = object.find("numbers");
  if (kind == object.end() || xCount == object.end() || yCount == object.end() ||
      labels == object.end() || numbers == object.end() || !kind->is_string() ||
      !xCount->is_number_integer() || !yCount->is_number_integer() || !labels->is_array() ||
      labels->empty() || !numbers->is_array()) {
    return false;
  }
  const bool grid = *kind == "grid";
  if (!grid && *kind != "interval") return false;
  const std::int64_t nx = *xCount, ny = *yCount;
  const std::int64_t max = grid ? kMaxComputedGridPoints : kMaxComputedPoints;
  if (nx < kMinPoints || nx > max || (grid ? (ny < kMinPoints || ny > max) : ny != 0)) return false;
  if (grid && labels->size() != 1) return false;
  WorkData read;
  read.kind = grid ? WorkKind::wkGrid : WorkKind::wkInterval;
  read.xCount = static_cast<int>(nx);
  read.yCount = static_cast<int>(ny);
  for (const nlohmann::json& label : *labels) {
    if (!label.is_string()) return false;
    read.labels.push_back(label.get<std::string>());
  }
  if (numbers->size() != ValueCount(read.kind, nx, ny, read.labels.size())) return false;
  const std::size_t stride = grid ? 1 : 2;
  read.gaps.assign(numbers->size() / stride, false);
  for (std::size_t k = 0; k < numbers->size(); ++k) {
    const nlohmann::json& number = (*numbers)[k];
    const bool valueSlot = stride == 1 || k % 2 == 1;
    if (number.is_null() && valueSlot) {
      read.gaps[k / stride] = true;
      read.numbers.push_back(0);
    } else if (number.is_number()) {
      read.numbers.push_back(number.get<double>());
    } else {
      return false;
    }
  }
  read.fileName = ExpressionsText(read.labels);
  data = std::move(read);
  error.clear();
  return true;
}

}  // namespace plot
