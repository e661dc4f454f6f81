// The syntax checker. Every check looks only at the token under test and at the last token
// already stored, plus the parenthesis balance: the grammar is a table of allowed neighbour
// pairs and two closing checks. Each token class has its check function below.
#include "exprcalc/checker.h"

#include <cassert>
#include <cstdint>

namespace calc {

namespace {

using enum ErrorCode;

// What a token is to the checks; tcStart stands for the empty list.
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

TokenClass ClassOf(OpCode op) {
  switch (op) {
    case OpCode::opNumber:
      return TokenClass::tcNumber;
    case OpCode::opVarX:
    case OpCode::opVarY:
      return TokenClass::tcName;
    case OpCode::opOpen:
      return TokenClass::tcOpen;
    case OpCode::opClose:
      return TokenClass::tcClose;
    case OpCode::opSub:
      return TokenClass::tcMinus;
    case OpCode::opNegate:
      return TokenClass::tcUnaryMinus;
    default:
      return IsFunction(op) ? TokenClass::tcFunction : TokenClass::tcOperator;
  }
}

TokenClass ClassOfLast(const TokenList& tokens) {
  if (tokens.count == 0) return TokenClass::tcStart;
  return ClassOf(tokens.items[tokens.count - 1].op);
}

bool IsAnyOperator(TokenClass c) {
  return c == TokenClass::tcOperator || c == TokenClass::tcMinus || c == TokenClass::tcUnaryMinus ||
         c == TokenClass::tcFunction;
}

// number: digits with at most one point, which does not stand last; its value must be a Real6.
// It may not follow an operand, a function or a close.
std::optional<ErrorCode> CheckNumber(std::string_view raw, TokenClass last, r6::Real6& value) {
  const std::size_t point = raw.find('.');
  const std::string_view rest = point == std::string_view::npos ? raw : raw.substr(point + 1);
  if (rest.empty() || rest.find('.') != std::string_view::npos) return ecMalformedNumber;
  const r6::ParseResult parsed = r6::ParseNumber(raw);
  if (!parsed.ok) return ecMalformedNumber;
  value = parsed.value;
  if (last == TokenClass::tcNumber || last == TokenClass::tcName ||
      last == TokenClass::tcFunction || last == TokenClass::tcClose) {
    return ecMisplacedNumber;
  }
  return std::nullopt;
}

// minus: not after a function or another minus (unary or not).
std::optional<ErrorCode> CheckMinus(TokenClass last) {
  if (last == TokenClass::tcFunction || last == TokenClass::tcMinus ||
      last == TokenClass::tcUnaryMinus) {
    return ecMisplacedMinus;
  }
  return std::nullopt;
}

// operator "+", "*", "/", "^": needs a left operand, so not first and not after an operator or
// an open.
std::optional<ErrorCode> CheckOperator(TokenClass last) {
  if (last == TokenClass::tcStart) return ecMissingOperand;
  if (IsAnyOperator(last) || last == TokenClass::tcOpen) return ecMisplacedOperator;
  return std::nullopt;
}

// function: not after an operand that ended (a number or a close).
std::optional<ErrorCode> CheckFunction(TokenClass last) {
  if (last == TokenClass::tcNumber || last == TokenClass::tcClose) return ecMisplacedFunction;
  return std::nullopt;
}

// name: not after a number or a close.
std::optional<ErrorCode> CheckName(TokenClass last) {
  if (last == TokenClass::tcNumber || last == TokenClass::tcClose) return ecMisplacedName;
  return std::nullopt;
}

// open: not after an operand; counts into the balance whether or not it passes.
std::optional<ErrorCode> CheckOpen(TokenClass last, int& parenBalance) {
  ++parenBalance;
  if (last == TokenClass::tcNumber || last == TokenClass::tcName || last == TokenClass::tcClose) {
    return ecMisplacedOpen;
  }
  return std::nullopt;
}

// close: must have an open to match, and an operand before it.
std::optional<ErrorCode> CheckClose(TokenClass last, int& parenBalance) {
  --parenBalance;
  if (parenBalance < 0) return ecUnmatchedClose;
  if (IsAnyOperator(last) || last == TokenClass::tcOpen) return ecMisplacedClose;
  return std::nullopt;
}

}  // namespace

std::optional<ErrorCode> CheckToken(std::string_view raw, OpCode op, const TokenList& tokens,
                                    int& parenBalance, r6::Real6& value) {
  const TokenClass last = ClassOfLast(tokens);
  switch (ClassOf(op)) {
    case TokenClass::tcNumber:
      return CheckNumber(raw, last, value);
    case TokenClass::tcName:
      return CheckName(last);
    case TokenClass::tcOpen:
      return CheckOpen(last, parenBalance);
    case TokenClass::tcClose:
      return CheckClose(last, parenBalance);
    case TokenClass::tcMinus:
    case TokenClass::tcUnaryMinus:
      return CheckMinus(last);
    case TokenClass::tcFunction:
      return CheckFunction(last);
    case TokenClass::tcOperator:
      return CheckOperator(last);
    case TokenClass::tcStart:
      break;
  }
  assert(false && "no token has the class of the empty list");
  return std::nullopt;
}

std::optional<ErrorCode> CheckClosing(const TokenList& tokens, int parenBalance) {
  if (parenBalance != 0) return ecUnbalancedParentheses;
  if (tokens.count > 0 && tokens.items[tokens.count - 1].kind == TokenKind::tkOperator) {
    return ecEndsWithOperator;
  }
  return std::nullopt;
}

}  // namespace calc
