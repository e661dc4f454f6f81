// The syntax checker. Every check looks only at the token under test and at the last token
// already stored, plus the parenthesis balance: the grammar is a table of allowed neighbour
// pairs and two closing checks. Each token class has its check function below.
#include "exprcalc/checker.h"

#include <cstdint>

namespace calc {

namespace {

// What a stored token is to the checks; tcStart stands for the empty list.
enum class TokenClass : std::uint8_t {
  tcStart,
  tcNumber,
  tcName,
  tcOperator,  // "+", "*", "/", "^"
  tcMinus,     // "-", a subtraction
  tcUnaryMinus,
  tcFunction,
  tcOpen,
  tcClose,
};

TokenClass ClassOfLast(const TokenList& tokens) {
  if (tokens.count == 0) return TokenClass::tcStart;
  const Token& last = tokens.items[tokens.count - 1];
  const std::string_view text = last.text.view();
  switch (last.kind) {
    case TokenKind::tkNumber:
      return TokenClass::tcNumber;
    case TokenKind::tkName:
      return TokenClass::tcName;
    case TokenKind::tkParen:
      return text == "(" ? TokenClass::tcOpen : TokenClass::tcClose;
    case TokenKind::tkOperator:
      if (text.size() > 1) return TokenClass::tcFunction;
      if (text == "-") return TokenClass::tcMinus;
      if (text == "~") return TokenClass::tcUnaryMinus;
      return TokenClass::tcOperator;
  }
  return TokenClass::tcStart;
}

bool IsAnyOperator(TokenClass c) {
  return c == TokenClass::tcOperator || c == TokenClass::tcMinus || c == TokenClass::tcUnaryMinus ||
         c == TokenClass::tcFunction;
}

// number: digits with at most one point, which does not stand last; its value must be a Real6.
// It may not follow an operand, a function or a close.
std::optional<int> CheckNumber(std::string_view raw, TokenClass last, r6::Real6& value) {
  const std::size_t point = raw.find('.');
  const std::string_view rest = point == std::string_view::npos ? raw : raw.substr(point + 1);
  if (rest.empty() || rest.find('.') != std::string_view::npos) return 2;
  const r6::ParseResult parsed = r6::ParseNumber(raw);
  if (!parsed.ok) return 2;
  value = parsed.value;
  if (last == TokenClass::tcNumber || last == TokenClass::tcName ||
      last == TokenClass::tcFunction || last == TokenClass::tcClose) {
    return 3;
  }
  return std::nullopt;
}

// minus: not after a function or another minus (unary or not).
std::optional<int> CheckMinus(TokenClass last) {
  if (last == TokenClass::tcFunction || last == TokenClass::tcMinus ||
      last == TokenClass::tcUnaryMinus) {
    return 4;
  }
  return std::nullopt;
}

// operator "+", "*", "/", "^": needs a left operand, so not first and not after an operator or
// an open.
std::optional<int> CheckOperator(TokenClass last) {
  if (last == TokenClass::tcStart) return 6;
  if (IsAnyOperator(last) || last == TokenClass::tcOpen) return 5;
  return std::nullopt;
}

// function: not after an operand that ended (a number or a close).
std::optional<int> CheckFunction(TokenClass last) {
  if (last == TokenClass::tcNumber || last == TokenClass::tcClose) return 7;
  return std::nullopt;
}

// name: not after a number or a close.
std::optional<int> CheckName(TokenClass last) {
  if (last == TokenClass::tcNumber || last == TokenClass::tcClose) return 8;
  return std::nullopt;
}

// open: not after an operand; counts into the balance whether or not it passes.
std::optional<int> CheckOpen(TokenClass last, int& parenBalance) {
  ++parenBalance;
  if (last == TokenClass::tcNumber || last == TokenClass::tcName || last == TokenClass::tcClose) {
    return 9;
  }
  return std::nullopt;
}

// close: must have an open to match, and an operand before it.
std::optional<int> CheckClose(TokenClass last, int& parenBalance) {
  --parenBalance;
  if (parenBalance < 0) return 10;
  if (IsAnyOperator(last) || last == TokenClass::tcOpen) return 11;
  return std::nullopt;
}

}  // namespace

std::optional<int> CheckToken(std::string_view raw, TokenKind kind, const TokenList& tokens,
                              int& parenBalance, r6::Real6& value) {
  const TokenClass last = ClassOfLast(tokens);
  switch (kind) {
    case TokenKind::tkNumber:
      return CheckNumber(raw, last, value);
    case TokenKind::tkName:
      return CheckName(last);
    case TokenKind::tkParen:
      return raw == "(" ? CheckOpen(last, parenBalance) : CheckClose(last, parenBalance);
    case TokenKind::tkOperator:
      if (raw.size() > 1) return CheckFunction(last);
      if (raw == "-") return CheckMinus(last);
      return CheckOperator(last);
  }
  return std::nullopt;
}

std::optional<int> CheckClosing(const TokenList& tokens, int parenBalance) {
  if (parenBalance != 0) return 12;
  if (tokens.count > 0 && tokens.items[tokens.count - 1].kind == TokenKind::tkOperator) return 13;
  return std::nullopt;
}

}  // namespace calc
