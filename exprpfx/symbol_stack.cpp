// The priorities of the conversion, looked up in the symbol table.
#include "exprpfx/symbol_stack.h"

#include "exprlex/stage_shared.h"

namespace exprpfx {
namespace {

constexpr std::uint8_t kUnknownPriority = 10;

}  // namespace

std::uint8_t PriorityOf(std::string_view text) {
  text = text.substr(0, exprlex::kLexTextMax);
  for (const exprlex::SymbolEntry& entry : exprlex::SymbolTable) {
    if (entry.Text == text) return entry.Priority;
  }
  return kUnknownPriority;
}

}  // namespace exprpfx
