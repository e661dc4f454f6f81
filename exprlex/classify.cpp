// Reading a token as a number, by its form and then by the range of a Real6, and classifying it.
#include "exprlex/classify.h"

#include <cstddef>
#include <string>

#include "exprlex/symbol_table.h"

namespace exprlex {
namespace {

// The largest Real6, (2^40 - 1) * 2^87, in decimal.
constexpr std::string_view kLargestReal6 = "170141183460314489226776631181521715200";

constexpr int kExponentLimit = 64;
constexpr int kLowestPower = -74;
constexpr int kHighestPower = 38;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// a > b for whole numbers in decimal without leading zeros.
bool Exceeds(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() > b.size();
  return a > b;
}

// The decimal digits of `digits` without their leading zeros ("" for zero).
std::string_view WithoutLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

// Whether digits * 10^power exceeds the largest Real6, compared exactly as whole numbers:
// digits * 10^p against the largest for p >= 0, digits against the largest * 10^-p otherwise.
bool ValueExceeds(std::string_view digits, int power) {
  if (digits.empty()) return false;
  std::string value(digits);
  std::string largest(kLargestReal6);
  if (power >= 0) {
    value.append(static_cast<std::size_t>(power), '0');
  } else {
    largest.append(static_cast<std::size_t>(-power), '0');
  }
  return Exceeds(value, largest);
}

}  // namespace

bool ReadsAsNumber(std::string_view token) {
  std::size_t pos = 0;
  std::string mantissa;  // the digits with the point left out
  int digitsAfterPoint = 0;

  // mantissa
  while (pos < token.size() && IsDigit(token[pos])) mantissa += token[pos++];
  const bool hasPoint = pos < token.size() && token[pos] == '.';
  if (mantissa.empty() && !hasPoint) return false;
  if (hasPoint) {
    ++pos;
    while (pos < token.size() && IsDigit(token[pos])) {
      mantissa += token[pos++];
      ++digitsAfterPoint;
    }
  }

  // exponent: its value only matters up to the limit, so it stops growing there
  int exponent = 0;
  if (pos < token.size() && token[pos] == 'E') {
    ++pos;
    if (pos == token.size() || !IsDigit(token[pos])) return false;
    while (pos < token.size() && IsDigit(token[pos])) {
      if (exponent < kExponentLimit) exponent = exponent * 10 + (token[pos] - '0');
      ++pos;
    }
  }
  if (pos != token.size()) return false;

  // range
  const std::string_view digits = WithoutLeadingZeros(mantissa);
  if (Exceeds(digits, kLargestReal6)) return false;
  if (exponent >= kExponentLimit) return false;
  const int power = exponent - digitsAfterPoint;
  if (power < kLowestPower || power > kHighestPower) return false;
  return !ValueExceeds(digits, power);
}

LexKind ClassifyLexToken(std::string_view token) {
  if (ReadsAsNumber(token)) return LexKind::lxNumber;
  if (IsSymbol(token)) return LexKind::lxOperation;
  return LexKind::lxVariable;
}

}  // namespace exprlex
