// The parameter dialogue: the value of every name other than "X" and "Y" is asked once.
#include "exprcalc/parameters.h"

#include <string>

#include "console/console.h"
#include "console/page_text.h"
#include "exprcalc/typed_input.h"

namespace calc {

namespace {

constexpr std::string_view kCountBefore = con::Cp437<"A beírt kifejezésben ">;
constexpr std::string_view kCountAfter = con::Cp437<" db paraméter van.">;
constexpr std::string_view kAskValues = con::Cp437<"     Kérem ezek értékét:">;
constexpr std::string_view kPromptIndent = "          ";

bool IsIndependent(const TokenText& name) {
  return name.view() == "X" || name.view() == "Y";
}

// Asks one parameter: ten blanks, the name and ":=", then a typed real. A word that does not
// convert gets the same prompt again on a new line, as often as needed.
r6::Real6 AskValue(const TokenText& name) {
  const std::string prompt = std::string(kPromptIndent) + std::string(name.view()) + ":=";
  r6::Real6 value;
  for (;;) {
    con::Output().Write(prompt);
    if (ReadTypedReal(value)) return value;
    if (con::CursorColumn() != 1) con::Output().WriteLine();
  }
}

}  // namespace

void AskParameterValues(VariableTable& vars) {
  con::Channel& out = con::Output();
  const int parameters = vars.nameCount - vars.independentCount;
  out.WriteLine(std::string(kCountBefore) + r6::FormatInteger(parameters) +
                std::string(kCountAfter));
  out.WriteLine(kAskValues);
  for (int i = 0; i < vars.nameCount; ++i) {
    NameEntry& entry = vars.entries[i];
    if (!IsIndependent(entry.name)) entry.value = AskValue(entry.name);
  }
}

}  // namespace calc
