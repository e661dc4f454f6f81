// Reading the in-process console's screen in the line editor's tests.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/screen.h"

namespace contest {

// Row `row` (1-based) without its trailing blanks.
inline std::string Trimmed(int row) {
  return testsupport::TrimmedRow(row);
}

// The attribute of the cell at (column, row), 1-based.
inline std::uint8_t AttrAt(int column, int row) {
  return testsupport::CellAttribute(column, row);
}

}  // namespace contest
