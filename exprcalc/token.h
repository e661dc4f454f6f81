// The token record of the calculator and the counted list that holds an expression's tokens, or
// its Polish form. Tokens are plain values (trivially copyable), so a whole Formula copies with no
// allocation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

// What a token does in an evaluation, decided once when the token is made so that the evaluator
// needs no text comparison per point. opUnset marks a token built without it (for instance by
// aggregate initialisation); OpCodeOf() then gives the code from the kind and text.
enum class OpCode : std::uint8_t {
  opUnset,
  opNumber,  // push the value
  opVarX,    // push x: the name "X"
  opVarY,    // push y: every other name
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
  opParen,    // "(" or ")": never part of a Polish form
  opUnknown,  // an operator text that is no operator or function
};

// The code of a token of `kind` with `text` (the text is not read for tkNumber).
OpCode OpCodeOf(TokenKind kind, std::string_view text);

// kind tkNumber: `value`; tkOperator and tkName: `text` (an operator "+", "-", "*", "/", "^", the
// unary minus "~", or a function name; a name upper-cased and cut to six letters); tkParen: `text`
// holds the one character "(" or ")". `op` is filled by the scanner, the conversion and the
// substitution; a token left at opUnset still evaluates correctly, only more slowly.
struct Token {
  TokenKind kind = TokenKind::tkNumber;
  r6::Real6 value;
  TokenText text;
  OpCode op = OpCode::opUnset;
};

// Tokens with their op code filled in.
Token MakeNumberToken(r6::Real6 value);
Token MakeTextToken(TokenKind kind, std::string_view text);  // tkOperator, tkName or tkParen

// Room for every token of a line the 126-character line editor accepts.
constexpr std::size_t kMaxTokens = 128;

// Tokens 0..count-1 are in use, in expression (or Polish) order.
struct TokenList {
  std::uint16_t count = 0;
  std::array<Token, kMaxTokens> items{};
};

}  // namespace calc
