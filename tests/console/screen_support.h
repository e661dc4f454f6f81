// Reading the in-process console's screen in the layer's tests.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/testing.h"

namespace contest {

// Row `row` (1-based) without its trailing blanks.
inline std::string Trimmed(int row) {
  std::string text = con::RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The attribute of the cell at (column, row), 1-based.
inline std::uint8_t AttrAt(int column, int row) {
  return con::Cells()[2 * ((row - 1) * con::kColumns + (column - 1)) + 1];
}

}  // namespace contest
