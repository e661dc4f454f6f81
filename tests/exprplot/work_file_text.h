// Work files for the plotter's tests, as the calculator writes them, from their lines in short.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "real6/real6.h"

namespace plottest {

// The bytes of a work file whose first `countLines` lines (1 for an interval, 2 for a grid) are
// the counts, as given, and whose other lines are number texts, each written in the 17-character
// form; every line ends in CR LF.
inline std::string WorkFileBytes(int countLines, const std::vector<std::string>& lines) {
  std::string bytes;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k < static_cast<std::size_t>(countLines)) {
      bytes += lines[k];
    } else {
      r6::Real6 value;
      EXPECT_TRUE(r6::ParseTypedReal(lines[k], value)) << lines[k];
      bytes += r6::FormatScientific(value, r6::kScientificWidth);
    }
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace plottest
