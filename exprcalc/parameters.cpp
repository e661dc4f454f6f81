// The parameter dialogue: the value of every name other than "X" and "Y" is asked once.
#include "exprcalc/parameters.h"

#include <string>

#include "console/console.h"
#include "console/page_text.h"
#include "exprcalc/typed_input.h"

namespace calc {

namespace {

using CountBefore = con::Cp437Text<"A beírt kifejezésben ", "The expression has ">;
using CountAfter = con::Cp437Text<" db paraméter van.", " parameter(s).">;
using AskValues = con::Cp437Text<"     Kérem ezek értékét:", "     Give their values:">;
constexpr std::string_view kPromptIndent = "          ";

bool IsIndependent(const TokenText& name) {
  return name.view() == "X" || name.view() == "Y";
}

bool IsKnown(const TokenText& name, std::span<const TokenText> known) {
  for (const TokenText& given : known) {
    if (given == name) return true;
  }
  return false;
}

std::string PromptOf(const TokenText& name) {
  return std::string(kPromptIndent) + std::string(name.view()) + ":=";
}

// Asks one parameter: ten blanks, the name and ":=", then a typed real. A word that does not
// convert gets the same prompt again on a new line, as often as needed.
r6::Real6 AskValue(const TokenText& name) {
  const std::string prompt = PromptOf(name);
  r6::Real6 value;
  for (;;) {
    con::Output().Write(prompt);
    if (ReadTypedReal(value)) return value;
    if (con::CursorColumn() != 1) con::Output().WriteLine();
  }
}

}  // namespace

void AskParameterValues(VariableTable& vars, std::span<const TokenText> known) {
  con::Channel& out = con::Output();
  int parameters = 0;
  for (int i = 0; i < vars.nameCount; ++i) {
    const TokenText& name = vars.entries[i].name;
    if (!IsIndependent(name) && !IsKnown(name, known)) ++parameters;
  }
  out.WriteLine(std::string(CountBefore::Text()) + r6::FormatInteger(parameters) +
                std::string(CountAfter::Text()));
  out.WriteLine(AskValues::Text());
  for (int i = 0; i < vars.nameCount; ++i) {
    NameEntry& entry = vars.entries[i];
    if (!IsIndependent(entry.name) && !IsKnown(entry.name, known))
      entry.value = AskValue(entry.name);
  }
}

r6::Real6 AskIndependentValue(const TokenText& name) {
  for (;;) {
    con::Output().Write(PromptOf(name));
    const std::string line = con::Input().ReadLine(255, con::LineHistory::lhParameterValues);
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return r6::Real6{};
    r6::Real6 value;
    if (ParseTypedWord(line.substr(start, line.find(' ', start) - start), value)) return value;
    if (con::CursorColumn() != 1) con::Output().WriteLine();
  }
}

}  // namespace calc
