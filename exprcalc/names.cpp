// The names of a Polish form: the independent variables "X" and "Y" and the parameters, whose
// typed values replace their names in the Polish form.
#include "exprcalc/names.h"

namespace calc {

namespace {

bool IsIndependent(std::string_view name) {
  return name == "X" || name == "Y";
}

const NameEntry* FindName(const VariableTable& vars, std::string_view name) {
  for (std::size_t i = 0; i < vars.nameCount; ++i) {
    if (vars.entries[i].name.view() == name) return &vars.entries[i];
  }
  return nullptr;
}

}  // namespace

// Names are entered in the order they first occur. The table holds kMaxNames; a list of 128
// tokens cannot hold more distinct names than that, so a name beyond it is not entered (and
// later stays a name) rather than written past the table.
void CollectNames(Formula& formula) {
  VariableTable& vars = formula.vars;  // its entries from nameCount on are never read
  vars.nameCount = 0;
  bool xSeen = false;
  bool ySeen = false;
  const std::size_t count = formula.polish.count < kMaxTokens ? formula.polish.count : kMaxTokens;
  for (std::size_t i = 0; i < count; ++i) {
    const Token& token = formula.polish.items[i];
    if (token.kind != TokenKind::tkName) continue;
    const std::string_view name = token.text.view();
    if (name == "X") xSeen = true;
    if (name == "Y") ySeen = true;
    if (FindName(vars, name) == nullptr && vars.nameCount < kMaxNames) {
      vars.entries[vars.nameCount] = NameEntry{token.text, r6::Real6{}};
      ++vars.nameCount;
    }
  }
  vars.independentCount = static_cast<std::uint8_t>((xSeen ? 1 : 0) + (ySeen ? 1 : 0));
}

void SubstituteParameters(Formula& formula) {
  const VariableTable& vars = formula.vars;  // the Polish form changes, the names do not
  const std::size_t count = formula.polish.count < kMaxTokens ? formula.polish.count : kMaxTokens;
  for (std::size_t i = 0; i < count; ++i) {
    Token& token = formula.polish.items[i];
    if (token.kind != TokenKind::tkName || IsIndependent(token.text.view())) continue;
    if (const NameEntry* entry = FindName(vars, token.text.view())) {
      token = MakeNumberToken(entry->value);
    }
  }
}

}  // namespace calc
