// The normalising passes over the expression, and its reading screen.
#include "exprlex/normalise.h"

#include "console/console.h"
#include "console/page_text.h"
#include "exprlex/dialogue.h"
#include "exprlex/symbol_table.h"

namespace exprlex {
namespace {

using ReadingTitleText =
    con::Cp852Text<"Lengyelforma -- kifejezés-beolvasás", "Polish form -- expression input">;
using PromptText =
    con::Cp852Text<"Kérem az aritmetikai kifejezést:", "Type the arithmetic expression:">;

}  // namespace

// The SymbolTable names are in capitals and ReadsAsNumber accepts only a capital E, so without
// this pass a typed sin or 1e5 would be classed as a variable.
std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& byte : upper) {
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
  }
  return upper;
}

std::string SetSymbolApart(std::string_view text, std::string_view symbol) {
  std::string result;
  std::string_view rest = text;
  for (std::size_t found = rest.find(symbol); found != std::string_view::npos;
       found = rest.find(symbol)) {
    result += rest.substr(0, found);
    result += ' ';
    result += symbol;
    result += ' ';
    // The search resumes behind the symbol, so the copy just put into the result is not found
    // again by this pass.
    rest.remove_prefix(found + symbol.size());
    if (result.size() >= kExpressionMax) break;  // nothing more fits
  }
  result += rest;
  if (result.size() > kExpressionMax) result.resize(kExpressionMax);
  return result;
}

std::string CleanBlanks(std::string_view text) {
  std::string clean;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ') {
      clean += text[i];
    } else if (!clean.empty() && clean.back() != ' ') {
      clean += ' ';
    }
  }
  // The loop adds a blank only after a non-blank, so at most one is left at the end and a single
  // removal is enough.
  if (!clean.empty() && clean.back() == ' ') clean.pop_back();
  return clean;
}

std::string NormaliseExpression(std::string_view line) {
  std::string text = UpperCase(line.substr(0, kExpressionMax));
  // Each pass works on the result of the one before, so table order decides overlaps: TG comes
  // before SQRT, and SQRTG ends as "SQR TG". For 2*sin(x) the passes leave "2 *  SIN  ( X ) ",
  // which CleanBlanks turns into "2 * SIN ( X )".
  for (const SymbolEntry& entry : SymbolTable) text = SetSymbolApart(text, entry.Text);
  return CleanBlanks(text);
}

std::string ReadNormalisedExpression() {
  ShowTitle(ReadingTitleText::Text(), 0);
  con::Output().Write(PromptText::Text());
  return NormaliseExpression(con::Input().ReadLine(kExpressionMax));
}

}  // namespace exprlex
