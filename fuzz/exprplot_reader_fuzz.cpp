// Work files of any bytes: the reader stays inside its input, and what it accepts has the shape
// its counts say, with finite values; what it refuses has one message line naming the file.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "workfile/reader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so that a read past the end is caught.
  const std::vector<char> bytes(data, data + size);
  const plot::ReadOutcome outcome =
      plot::ParseWorkFile(std::string_view(bytes.data(), bytes.size()), "f");
  if (!outcome.ok) {
    Check(outcome.error.rfind("f, ", 0) == 0);
    Check(outcome.error.find('\n') == std::string::npos);
    return 0;
  }
  const plot::WorkData& work = outcome.data;
  std::size_t expected = 0;
  if (work.kind == plot::WorkKind::wkInterval) {
    Check(work.xCount >= 2 && work.xCount <= plot::kMaxIntervalPoints && work.yCount == 0);
    expected = 2 * static_cast<std::size_t>(work.xCount);
  } else {
    Check(work.xCount >= 2 && work.xCount <= plot::kMaxGridPoints);
    Check(work.yCount >= 2 && work.yCount <= plot::kMaxGridPoints);
    expected = static_cast<std::size_t>(work.xCount * work.yCount);
  }
  Check(work.values.size() == expected && work.numbers.size() == expected);
  for (const double number : work.numbers) Check(std::isfinite(number));
  return 0;
}
