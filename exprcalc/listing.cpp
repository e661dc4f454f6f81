// The token listing and the Polish-form listing.
#include "exprcalc/listing.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/page_text.h"

namespace calc {

namespace {

constexpr std::string_view kTokenCountBefore = con::Cp437<"     A tagokra szedett kifejezés ">;
constexpr std::string_view kTokenCountAfter = con::Cp437<" elembôl áll.">;
constexpr std::string_view kPolishCountBefore =
    con::Cp437<"     A lengyelformára hozott kifejezés : ">;
constexpr std::string_view kPolishCountAfter = con::Cp437<" tagból áll.">;
constexpr std::string_view kVariablesBefore = con::Cp437<" A függvény ">;
constexpr std::string_view kVariablesAfter = con::Cp437<" változós fv.">;
constexpr std::string_view kNoVariables = con::Cp437<" A kifejezésben nincs független változó.">;

constexpr int kRuleLength = 76;

// A token as both listings show it: a number in the fixed form, a name or operator by its text, a
// parenthesis by its character.
std::string TokenShown(const Token& token) {
  if (token.kind == TokenKind::tkNumber) return r6::FormatFixed(token.value, 5, 2);
  return std::string(token.text.view());
}

std::string CountLine(std::string_view before, int count, std::string_view after) {
  return std::string(before) + r6::FormatInteger(count) + std::string(after);
}

}  // namespace

std::string TokenLine(const TokenList& tokens) {
  std::string line;
  for (std::size_t i = 0; i < tokens.count; ++i) line += TokenShown(tokens.items[i]) + " ";
  return line;
}

std::string PolishLine(const TokenList& polish) {
  std::string line;
  for (std::size_t i = 0; i < polish.count; ++i) {
    const Token& token = polish.items[i];
    if (token.kind != TokenKind::tkParen) line += TokenShown(token) + " ";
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
  out.WriteLine(CountLine(kTokenCountBefore, tokens.count, kTokenCountAfter));
  out.Write(TokenLine(tokens));
  out.WriteLine();
  out.WriteLine();
}

void ListPolishForm(const Formula& formula) {
  con::Channel& out = con::Output();
  const TokenList& polish = formula.polish;
  out.WriteLine();
  out.WriteLine(RuleLine());
  out.WriteLine(CountLine(kPolishCountBefore, polish.count, kPolishCountAfter));
  out.WriteLine();
  out.Write(PolishLine(polish));
  out.WriteLine();
  const int independent = formula.vars.independentCount;
  out.WriteLine(independent > 0 ? CountLine(kVariablesBefore, independent, kVariablesAfter)
                                : std::string(kNoVariables));
  out.WriteLine(RuleLine());
}

}  // namespace calc
