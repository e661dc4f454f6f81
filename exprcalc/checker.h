// The checker of the scanner: decides for each raw token, against the class of the last token
// already stored, whether the expression is still well formed, and runs the two closing checks.
// Every check looks only at the token under test, the class of the last stored token and the
// parenthesis balance: the grammar is a table of allowed neighbour pairs, made at compile time
// from one check function per token class, and two closing checks. Used only by ScanExpression;
// the per-token check is inline, as it runs for every token of every line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "exprcalc/error_code.h"
#include "exprcalc/token.h"
#include "real6/real6.h"

namespace calc {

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
inline constexpr std::size_t kTokenClassCount = 9;

constexpr TokenClass ClassOf(OpCode op) {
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

// ClassOf of every code, by the code.
inline constexpr std::array<TokenClass, kOpCodes.size()> kClassOfCode = [] {
  std::array<TokenClass, kOpCodes.size()> classes{};
  for (const OpCodeInfo& info : kOpCodes)
    classes[static_cast<std::size_t>(info.op)] = ClassOf(info.op);
  return classes;
}();

// What the checks keep between the tokens of one scan.
struct CheckState {
  TokenClass last = TokenClass::tcStart;  // the class of the last stored token
  int parenBalance = 0;
};

namespace checking {

using enum ErrorCode;
using enum TokenClass;

constexpr bool IsAnyOperator(TokenClass c) {
  return c == tcOperator || c == tcMinus || c == tcUnaryMinus || c == tcFunction;
}

// number: not after an operand, a function or a close.
constexpr std::optional<ErrorCode> CheckNumberPlace(TokenClass last) {
  if (last == tcNumber || last == tcName || last == tcFunction || last == tcClose) {
    return ecMisplacedNumber;
  }
  return std::nullopt;
}

// minus: not after a function or another minus (unary or not).
constexpr std::optional<ErrorCode> CheckMinus(TokenClass last) {
  if (last == tcFunction || last == tcMinus || last == tcUnaryMinus) return ecMisplacedMinus;
  return std::nullopt;
}

// operator "+", "*", "/", "^": needs a left operand, so not first and not after an operator or
// an open.
constexpr std::optional<ErrorCode> CheckOperator(TokenClass last) {
  if (last == tcStart) return ecMissingOperand;
  if (IsAnyOperator(last) || last == tcOpen) return ecMisplacedOperator;
  return std::nullopt;
}

// function: not after an operand that ended (a number or a close).
constexpr std::optional<ErrorCode> CheckFunction(TokenClass last) {
  if (last == tcNumber || last == tcClose) return ecMisplacedFunction;
  return std::nullopt;
}

// name: not after a number or a close.
constexpr std::optional<ErrorCode> CheckName(TokenClass last) {
  if (last == tcNumber || last == tcClose) return ecMisplacedName;
  return std::nullopt;
}

// open: not after an operand.
constexpr std::optional<ErrorCode> CheckOpen(TokenClass last) {
  if (last == tcNumber || last == tcName || last == tcClose) return ecMisplacedOpen;
  return std::nullopt;
}

// close (one whose open is there): an operand before it.
constexpr std::optional<ErrorCode> CheckClose(TokenClass last) {
  if (IsAnyOperator(last) || last == tcOpen) return ecMisplacedClose;
  return std::nullopt;
}

constexpr std::optional<ErrorCode> CheckPlace(TokenClass last, TokenClass next) {
  switch (next) {
    case tcNumber:
      return CheckNumberPlace(last);
    case tcName:
      return CheckName(last);
    case tcOpen:
      return CheckOpen(last);
    case tcClose:
      return CheckClose(last);
    case tcMinus:
    case tcUnaryMinus:
      return CheckMinus(last);
    case tcFunction:
      return CheckFunction(last);
    case tcOperator:
      return CheckOperator(last);
    case tcStart:
      break;
  }
  return std::nullopt;  // no token has the class of the empty list
}

// The fault of every next token after every last one: kNeighbourFaults[last][next].
using NeighbourTable =
    std::array<std::array<std::optional<ErrorCode>, kTokenClassCount>, kTokenClassCount>;
inline constexpr NeighbourTable kNeighbourFaults = [] {
  NeighbourTable table{};
  for (std::size_t last = 0; last < kTokenClassCount; ++last) {
    for (std::size_t next = 0; next < kTokenClassCount; ++next)
      table[last][next] = CheckPlace(static_cast<TokenClass>(last), static_cast<TokenClass>(next));
  }
  return table;
}();

// The place check of a token of class `next` against `state`, which takes `next` as its last
// class when it passes.
inline std::optional<ErrorCode> CheckPlaceIn(TokenClass next, CheckState& state) {
  const std::optional<ErrorCode> fault =
      kNeighbourFaults[static_cast<std::size_t>(state.last)][static_cast<std::size_t>(next)];
  if (!fault) state.last = next;
  return fault;
}

}  // namespace checking

// Checks the token of code `op` (opNegate for a unary minus), which is no number, against
// `state`: an open counts into the balance whether or not it passes; a close must have an open
// to match before its place is checked. Gives the fault, or nothing when the token is accepted
// (`state` then has its class as the last).
inline std::optional<ErrorCode> CheckToken(OpCode op, CheckState& state) {
  const TokenClass next = kClassOfCode[static_cast<std::size_t>(op)];
  if (next == TokenClass::tcOpen) {
    ++state.parenBalance;
  } else if (next == TokenClass::tcClose && --state.parenBalance < 0) {
    return ErrorCode::ecUnmatchedClose;
  }
  return checking::CheckPlaceIn(next, state);
}

// Checks the number text `raw` against `state`: digits with at most one point, which does not
// stand last (or a constant's scientific text); its value must be a Real6, which `value`
// receives; then its place. Gives the fault, or nothing when the number is accepted.
std::optional<ErrorCode> CheckNumber(std::string_view raw, CheckState& state, r6::Real6& value);

// The checks after the last token: parentheses left open, then a last token that is an operator
// or a function.
std::optional<ErrorCode> CheckClosing(const CheckState& state);

}  // namespace calc
