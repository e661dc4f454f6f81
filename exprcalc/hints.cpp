// The hints for a refused text: the scanner's tokens and stop position say what the fault's code
// stands for.
#include "exprcalc/hints.h"

#include <algorithm>

#include "console/codepage.h"
#include "system/messages.h"

namespace calc {
namespace {

// Exponents beyond this many places get only the power form: their plain form is a long row of
// zeros.
constexpr int kMaxPlainPlaces = 12;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string Utf8(std::string_view bytes) {
  return con::BytesToUtf8(con::CodePage::cp437, bytes);
}

// The number `mantissa` (digits with at most one point) times ten to `exponent`, written with no
// exponent: no leading zeros before the units, no trailing zeros after the point.
std::string PlainNumber(std::string_view mantissa, int exponent) {
  std::string digits;
  std::size_t point = mantissa.size();
  for (std::size_t i = 0; i < mantissa.size(); ++i) {
    if (mantissa[i] == '.')
      point = i;
    else
      digits.push_back(mantissa[i]);
  }
  // The point's place among the digits after the shift; the digits are padded with zeros to it.
  long place = static_cast<long>(point) + exponent;
  if (place <= 0) {
    digits.insert(0, static_cast<std::size_t>(1 - place), '0');
    place = 1;
  }
  if (static_cast<std::size_t>(place) > digits.size()) digits.append(place - digits.size(), '0');
  std::string whole = digits.substr(0, static_cast<std::size_t>(place));
  std::string fraction = digits.substr(static_cast<std::size_t>(place));
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  fraction.erase(fraction.find_last_not_of('0') + 1);
  return fraction.empty() ? whole : whole + "." + fraction;
}

// "10^3", "2.5*10^3", "10^(-3)".
std::string PowerForm(std::string_view mantissa, int exponent) {
  const std::string power =
      exponent < 0 ? "10^(" + std::to_string(exponent) + ")" : "10^" + std::to_string(exponent);
  return mantissa == "1" ? power : std::string(mantissa) + "*" + power;
}

std::optional<std::string> FunctionHint(const RefusedText& refused) {
  const std::string_view name =
      refused.text.substr(refused.lastStart, refused.stopPosition - refused.lastStart);
  return con::FillMessage(con::MessageText("{1} is no function; the functions are {2}"),
                          {Utf8(name), FunctionNames()});
}

// The exponent after the number that ends at the stop position: E or e, a sign, digits.
std::optional<std::string> ExponentHint(const RefusedText& refused) {
  const std::string_view text = refused.text;
  std::size_t at = refused.stopPosition;
  if (at >= text.size() || (text[at] != 'E' && text[at] != 'e')) return std::nullopt;
  ++at;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  const std::size_t digitsStart = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  if (at == digitsStart || at - digitsStart > 4) return std::nullopt;
  const int magnitude = std::stoi(std::string(text.substr(digitsStart, at - digitsStart)));
  const int exponent = negative ? -magnitude : magnitude;

  // A constant (PI) stands for a number too, but has no digits to shift.
  const std::string_view mantissa =
      text.substr(refused.lastStart, refused.stopPosition - refused.lastStart);
  if (mantissa.empty() || mantissa.find_first_not_of("0123456789.") != std::string_view::npos)
    return std::nullopt;
  const std::string written(text.substr(refused.lastStart, at - refused.lastStart));
  const std::string power = PowerForm(mantissa, exponent);
  if (magnitude > kMaxPlainPlaces) {
    return con::FillMessage(con::MessageText("an expression takes no exponent: write {1} as {2}"),
                            {written, power});
  }
  return con::FillMessage(
      con::MessageText("an expression takes no exponent: write {1} as {2} or {3}"),
      {written, PlainNumber(mantissa, exponent), power});
}

}  // namespace

std::string FunctionNames() {
  std::string names;
  for (const OpCodeInfo& info : kOpCodes) {
    if (!IsFunction(info.op)) continue;
    if (!names.empty()) names += ' ';
    names += info.text;
  }
  return names;
}

std::optional<std::string> RefusalHint(std::string_view text, const CompiledExpression& compiled) {
  const TokenList& tokens = compiled.tokens;
  const std::size_t lastStart =
      tokens.count > 0 ? compiled.places.tokenStarts[tokens.count - 1] : 0;
  return RefusalHint({text, tokens, lastStart, compiled.places.stopPosition, *compiled.error});
}

std::optional<std::string> RefusalHint(const RefusedText& refused) {
  if (refused.accepted.count == 0) return std::nullopt;
  const Token& last = refused.accepted.items[refused.accepted.count - 1];
  if (refused.error == ErrorCode::ecMisplacedOpen && last.kind == TokenKind::tkName)
    return FunctionHint(refused);
  if (refused.error == ErrorCode::ecMisplacedName && last.kind == TokenKind::tkNumber)
    return ExponentHint(refused);
  return std::nullopt;
}

}  // namespace calc
