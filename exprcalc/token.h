// The token record of the calculator, the table of its operators and functions, and the counted
// list that holds an expression's tokens, or its Polish form. Tokens are plain values (trivially
// copyable), so a whole Formula copies with no allocation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "real6/real6.h"

namespace calc {

enum class TokenKind : std::uint8_t { tkNumber = 0, tkOperator = 1, tkName = 2, tkParen = 3 };

// A short string of at most kMaxTokenText characters; building a longer one keeps its start.
constexpr std::size_t kMaxTokenText = 6;
struct TokenText {
  std::uint8_t length = 0;
  std::array<char, kMaxTokenText> chars{};

  static TokenText From(std::string_view text) {
    TokenText t;
    t.length = static_cast<std::uint8_t>(text.size() < kMaxTokenText ? text.size() : kMaxTokenText);
    for (std::size_t i = 0; i < t.length; ++i) t.chars[i] = text[i];
    return t;
  }
  std::string_view view() const { return {chars.data(), length}; }
  friend bool operator==(const TokenText& a, const TokenText& b) { return a.view() == b.view(); }
};

// What a token is and does, decided once when the token is made, so that the checker, the
// conversion and the evaluator need no text comparison. kOpCodes describes every code, in this
// order; the functions are the codes from opAbs on.
enum class OpCode : std::uint8_t {
  opNumber,  // push the value
  opVarX,    // push x: the name "X"
  opVarY,    // push y: every other name
  opOpen,    // "(": never part of a Polish form
  opClose,   // ")": never part of a Polish form
  opAdd,
  opSub,
  opMul,
  opDiv,
  opPow,
  opNegate,  // the unary minus "~"
  opAbs,
  opArcTan,
  opCos,
  opExp,
  opFrac,
  opInt,
  opLn,
  opRound,
  opSqr,
  opSqrt,
  opSin,
  opTrunc,
};

// One row of kOpCodes. `text` is what an operator, function or parenthesis token holds and what
// the scanner recognises (empty for the operands, whose text is their own); `arity` is the number
// of values an evaluation takes from the stack; `priority` is the conversion's (1 for a pushed
// "("); `prefix` marks what stands before its operand, the unary minus and the functions: the
// conversion lets it wait for that operand instead of popping what is below it.
struct OpCodeInfo {
  OpCode op;
  TokenKind kind;
  std::string_view text;
  std::uint8_t arity;
  std::uint8_t priority;
  bool prefix;
};

inline constexpr std::array<OpCodeInfo, 23> kOpCodes{{
    {OpCode::opNumber, TokenKind::tkNumber, "", 0, 0, false},
    {OpCode::opVarX, TokenKind::tkName, "", 0, 0, false},
    {OpCode::opVarY, TokenKind::tkName, "", 0, 0, false},
    {OpCode::opOpen, TokenKind::tkParen, "(", 0, 1, false},
    {OpCode::opClose, TokenKind::tkParen, ")", 0, 0, false},
    {OpCode::opAdd, TokenKind::tkOperator, "+", 2, 2, false},
    {OpCode::opSub, TokenKind::tkOperator, "-", 2, 2, false},
    {OpCode::opMul, TokenKind::tkOperator, "*", 2, 3, false},
    {OpCode::opDiv, TokenKind::tkOperator, "/", 2, 3, false},
    {OpCode::opPow, TokenKind::tkOperator, "^", 2, 4, false},
    {OpCode::opNegate, TokenKind::tkOperator, "~", 1, 5, true},
    {OpCode::opAbs, TokenKind::tkOperator, "ABS", 1, 5, true},
    {OpCode::opArcTan, TokenKind::tkOperator, "ARCTAN", 1, 5, true},
    {OpCode::opCos, TokenKind::tkOperator, "COS", 1, 5, true},
    {OpCode::opExp, TokenKind::tkOperator, "EXP", 1, 5, true},
    {OpCode::opFrac, TokenKind::tkOperator, "FRAC", 1, 5, true},
    {OpCode::opInt, TokenKind::tkOperator, "INT", 1, 5, true},
    {OpCode::opLn, TokenKind::tkOperator, "LN", 1, 5, true},
    {OpCode::opRound, TokenKind::tkOperator, "ROUND", 1, 5, true},
    {OpCode::opSqr, TokenKind::tkOperator, "SQR", 1, 5, true},
    {OpCode::opSqrt, TokenKind::tkOperator, "SQRT", 1, 5, true},
    {OpCode::opSin, TokenKind::tkOperator, "SIN", 1, 5, true},
    {OpCode::opTrunc, TokenKind::tkOperator, "TRUNC", 1, 5, true},
}};

constexpr bool RowsFollowOpCodeOrder() {
  for (std::size_t i = 0; i < kOpCodes.size(); ++i) {
    if (static_cast<std::size_t>(kOpCodes[i].op) != i) return false;
  }
  return kOpCodes.back().op == OpCode::opTrunc;
}
static_assert(RowsFollowOpCodeOrder(), "kOpCodes has one row per OpCode, in OpCode order");

constexpr const OpCodeInfo& InfoOf(OpCode op) {
  return kOpCodes[static_cast<std::size_t>(op)];
}
constexpr bool IsFunction(OpCode op) {
  return op >= OpCode::opAbs;
}

// The code of an operator character, a function name or a parenthesis written as `text` (exact,
// upper case); nothing for any other text.
std::optional<OpCode> FindOperator(std::string_view text);

// kind tkNumber: `value`, and `valueForm` the same value in the double form of Real6
// (real6_double_form.h), which the evaluator pushes as it is; tkOperator and tkParen: `text` as
// kOpCodes has it for `op`; tkName: `text` upper-cased and cut to six letters. `kind` and `op`
// always agree, and so do `value` and `valueForm`, since a token is only made by the functions
// below (the default token is the number 0).
//
// `kind` and `op` sit in the tail padding of `value`, which [[no_unique_address]] lets them take,
// so that the double form costs no room: a token stays 32 bytes, as cheap to copy as without it.
struct Token {
  Token() = default;  // declared, so that no aggregate initialisation can leave `op` behind

  [[no_unique_address]] r6::Real6 value;
  TokenKind kind = TokenKind::tkNumber;
  OpCode op = OpCode::opNumber;
  TokenText text;
  double valueForm = 0;
};
static_assert(sizeof(Token) == 32, "a token is 32 bytes");

// The code of a name, already upper case: opVarX for "X", opVarY for every other.
constexpr OpCode CodeOfName(std::string_view name) {
  return name == "X" ? OpCode::opVarX : OpCode::opVarY;
}

Token MakeNumberToken(r6::Real6 value);
Token MakeNameToken(std::string_view name);
// An operator, function or parenthesis: op is neither opNumber nor a name's code.
Token MakeOperatorToken(OpCode op);

// Room for every token of a line the 126-character line editor accepts.
constexpr std::size_t kMaxTokens = 128;

// Tokens 0..count-1 are in use, in expression (or Polish) order.
struct TokenList {
  std::uint16_t count = 0;
  std::array<Token, kMaxTokens> items{};
};

}  // namespace calc
