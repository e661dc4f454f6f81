// The converted expression: its Polish form and the table of its names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "exprcalc/token.h"
#include "real6/real6.h"

namespace calc {

// Room for every distinct name a 126-character line can hold.
constexpr std::size_t kMaxNames = 64;

struct NameEntry {
  TokenText name;
  r6::Real6 value;  // set for parameters only
};

// Entries 0..nameCount-1 are in use, in the order the names first occur. independentCount is
// 1 if "X" occurs plus 1 if "Y" occurs.
struct VariableTable {
  std::uint8_t nameCount = 0;
  std::uint8_t independentCount = 0;
  std::array<NameEntry, kMaxNames> entries{};
};

struct Formula {
  TokenList polish;
  VariableTable vars;
};

}  // namespace calc
