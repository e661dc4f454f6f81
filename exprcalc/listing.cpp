// The token listing and the Polish-form listing.
#include "exprcalc/listing.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/page_text.h"

namespace calc {

namespace {

using TokenCountBefore =
    con::Cp437Text<"     A tagokra szedett kifejezés ", "     The expression has ">;
using TokenCountAfter = con::Cp437Text<" elembôl áll.", " tokens.">;
using PolishCountBefore =
    con::Cp437Text<"     A lengyelformára hozott kifejezés : ", "     The Polish form has ">;
using PolishCountAfter = con::Cp437Text<" tagból áll.", " terms.">;
// The line of the variables stands alone in the 78 columns of the window; its English opening
// takes more of them than the Hungarian one, the count and the ending the rest.
constexpr std::size_t kVariablesRoom = 40;
using VariablesBefore = con::Cp437Text<" A függvény ", " Independent variables: ", kVariablesRoom>;
using VariablesAfter = con::Cp437Text<" változós fv.", ".">;
using NoVariables = con::Cp437Text<" A kifejezésben nincs független változó.",
                                   " There is no independent variable.">;

constexpr int kRuleLength = 76;

// A token as both listings show it: a number in the fixed form (with its full value when asked),
// a name or operator by its text, a parenthesis by its character.
std::string TokenShown(const Token& token, NumberShown shown) {
  if (token.kind != TokenKind::tkNumber) return std::string(token.text.view());
  return shown == NumberShown::nsFullValue ? NumberWithFullValue(token.value)
                                           : r6::FormatFixed(token.value, 5, 2);
}

std::string CountLine(std::string_view before, int count, std::string_view after) {
  return std::string(before) + r6::FormatInteger(count) + std::string(after);
}

}  // namespace

std::string NumberWithFullValue(r6::Real6 value) {
  std::string text = r6::FormatFixed(value, 5, 2);
  r6::Real6 readBack;
  if (r6::ParseTypedReal(text.substr(text.find_first_not_of(' ')), readBack) && readBack == value)
    return text;
  const std::string full = r6::FormatScientific(value, r6::kScientificWidth);
  return text + " [" + full.substr(full.find_first_not_of(' ')) + "]";
}

std::string TokenLine(const TokenList& tokens, NumberShown shown) {
  std::string line;
  for (std::size_t i = 0; i < tokens.count; ++i) line += TokenShown(tokens.items[i], shown) + " ";
  return line;
}

std::string PolishLine(const TokenList& polish, NumberShown shown) {
  std::string line;
  for (std::size_t i = 0; i < polish.count; ++i) {
    const Token& token = polish.items[i];
    if (token.kind != TokenKind::tkParen) line += TokenShown(token, shown) + " ";
  }
  return line;
}

std::string RuleLine() {
  return " " + std::string(kRuleLength, con::Cp437Char<"─">);
}

void ListTokens(const TokenList& tokens) {
  con::Channel& out = con::Output();
  out.WriteLine();
  out.WriteLine(RuleLine());
  out.WriteLine(CountLine(TokenCountBefore::Text(), tokens.count, TokenCountAfter::Text()));
  out.Write(TokenLine(tokens));
  out.WriteLine();
  out.WriteLine();
}

void ListPolishForm(const Formula& formula) {
  con::Channel& out = con::Output();
  const TokenList& polish = formula.polish;
  out.WriteLine();
  out.WriteLine(RuleLine());
  out.WriteLine(CountLine(PolishCountBefore::Text(), polish.count, PolishCountAfter::Text()));
  out.WriteLine();
  out.Write(PolishLine(polish));
  out.WriteLine();
  const int independent = formula.vars.independentCount;
  out.WriteLine(independent > 0
                    ? CountLine(VariablesBefore::Text(), independent, VariablesAfter::Text())
                    : std::string(NoVariables::Text()));
  out.WriteLine(RuleLine());
}

}  // namespace calc
