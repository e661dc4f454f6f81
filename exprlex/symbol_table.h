// The stage programs' symbol table: the twelve symbols set apart in an expression, in the order
// the normalising passes take them, with the priorities of the Polish-form conversion.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace exprlex {

struct SymbolEntry {
  std::string_view Text;
  std::uint8_t Priority;
};

inline constexpr std::array<SymbolEntry, 12> SymbolTable{{
    {"(", 0},
    {")", 0},
    {"+", 5},
    {"-", 5},
    {"*", 6},
    {"/", 6},
    {"^", 7},
    {"PI", 10},
    {"SIN", 10},
    {"COS", 10},
    {"TG", 10},
    {"SQRT", 10},
}};

// True when `text` equals one entry's Text exactly.
constexpr bool IsSymbol(std::string_view text) {
  for (const SymbolEntry& entry : SymbolTable) {
    if (entry.Text == text) return true;
  }
  return false;
}

}  // namespace exprlex
