// The priorities of the conversion, from the symbol table.
#include "exprpfx/symbol_stack.h"

#include <array>

#include "exprlex/stage_shared.h"

namespace exprpfx {
namespace {

constexpr std::uint8_t kUnknownPriority = 10;

// Every symbol longer than one character has the priority an unknown text gets, so only a text
// of one character needs a look-up: this table by its byte, made from SymbolTable (the first entry
// of a text wins), and checked against it below.
constexpr std::array<std::uint8_t, 256> SingleCharacterPriorities() {
  std::array<std::uint8_t, 256> priorities{};
  priorities.fill(kUnknownPriority);
  std::array<bool, 256> seen{};
  for (const exprlex::SymbolEntry& entry : exprlex::SymbolTable) {
    if (entry.Text.size() != 1) continue;
    const auto byte = static_cast<unsigned char>(entry.Text[0]);
    if (!seen[byte]) priorities[byte] = entry.Priority;
    seen[byte] = true;
  }
  return priorities;
}

constexpr bool LongerSymbolsHaveTheUnknownPriority() {
  for (const exprlex::SymbolEntry& entry : exprlex::SymbolTable) {
    if (entry.Text.size() != 1 && entry.Priority != kUnknownPriority) return false;
  }
  return true;
}
static_assert(LongerSymbolsHaveTheUnknownPriority(),
              "PriorityOf looks up texts of one character only");

constexpr std::array<std::uint8_t, 256> kSingleCharacterPriority = SingleCharacterPriorities();

}  // namespace

std::uint8_t PriorityOf(std::string_view text) {
  if (text.size() != 1) return kUnknownPriority;
  return kSingleCharacterPriority[static_cast<unsigned char>(text[0])];
}

}  // namespace exprpfx
