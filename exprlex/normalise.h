// Reading the expression and bringing it into its normal form: upper-case, every symbol of the
// SymbolTable between single blanks, no leading or trailing blank.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace exprlex {

// The longest expression text; every step that would make it longer keeps its first bytes.
constexpr std::size_t kExpressionMax = 255;

// "a".."z" become capitals; every other byte, accented letters included, stays.
std::string UpperCase(std::string_view text);

// One pass for `symbol`: every occurrence in `text`, also inside a longer word, is replaced by a
// blank, the symbol and a blank; the inserted blanks are not searched again. The result is cut to
// kExpressionMax bytes.
std::string SetSymbolApart(std::string_view text, std::string_view symbol);

// Removes the leading and trailing blanks and turns every run of blanks into one. Only the blank
// (32) counts.
std::string CleanBlanks(std::string_view text);

// The normal form of a typed line (cut to kExpressionMax first): UpperCase, then SetSymbolApart
// for each SymbolTable entry in table order, then CleanBlanks.
std::string NormaliseExpression(std::string_view line);

// Shows the reading screen (title and prompt through the standard output channel), reads one
// line from the standard input channel and returns it normalised.
std::string ReadNormalisedExpression();

}  // namespace exprlex
