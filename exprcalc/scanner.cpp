// The scanner: cuts a blank-free expression into tokens, replaces the constants PI, EE and RANDOM
// by their number text, checks every token right after it is cut, and stores the accepted ones.
// The function names stand in one table beside their op codes.
#include "exprcalc/scanner.h"

#include <array>
#include <string>

#include "exprcalc/checker.h"

namespace calc {

namespace {

struct FunctionName {
  std::string_view name;
  OpCode op;
};

constexpr std::array<FunctionName, 12> kFunctionNames{{
    {"ABS", OpCode::opAbs},
    {"ARCTAN", OpCode::opArcTan},
    {"COS", OpCode::opCos},
    {"EXP", OpCode::opExp},
    {"FRAC", OpCode::opFrac},
    {"INT", OpCode::opInt},
    {"LN", OpCode::opLn},
    {"ROUND", OpCode::opRound},
    {"SQR", OpCode::opSqr},
    {"SQRT", OpCode::opSqrt},
    {"SIN", OpCode::opSin},
    {"TRUNC", OpCode::opTrunc},
}};

const FunctionName* FindFunction(std::string_view text) {
  for (const FunctionName& f : kFunctionNames) {
    if (f.name == text) return &f;
  }
  return nullptr;
}

OpCode OperatorCharOp(char c) {
  switch (c) {
    case '+':
      return OpCode::opAdd;
    case '-':
      return OpCode::opSub;
    case '*':
      return OpCode::opMul;
    case '/':
      return OpCode::opDiv;
    case '^':
      return OpCode::opPow;
    case '~':
      return OpCode::opNegate;
    default:
      return OpCode::opUnknown;
  }
}

bool IsDigitOrPoint(char c) {
  return (c >= '0' && c <= '9') || c == '.';
}
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsOperatorChar(char c) {
  return std::string_view("-+*/^()").find(c) != std::string_view::npos;
}
char ToUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The state of one scan: the text, the next position (0-based), and the list being filled.
struct ScanState {
  std::string_view text;
  std::size_t position = 0;
  TokenList& tokens;
  int parenBalance = 0;

  char Current() const { return text[position]; }
  bool AtEnd() const { return position >= text.size(); }
};

// Reads a run of characters of one class into `raw`, upper-casing letters.
template <typename InClass>
void ReadRun(ScanState& ls, std::string& raw, InClass inClass) {
  do {
    raw.push_back(ToUpper(ls.Current()));
    ++ls.position;
  } while (!ls.AtEnd() && inClass(ls.Current()));
}

// Cuts the next raw token at the position: a run of digits and points, a run of letters (upper
// case), or one operator character. False, with the position unchanged, at a character of no
// class.
bool NextToken(ScanState& ls, std::string& raw) {
  raw.clear();
  const char c = ls.Current();
  if (IsDigitOrPoint(c)) {
    ReadRun(ls, raw, IsDigitOrPoint);
  } else if (IsLetter(c)) {
    ReadRun(ls, raw, IsLetter);
  } else if (IsOperatorChar(c)) {
    raw.push_back(c);
    ++ls.position;
  } else {
    return false;
  }
  return true;
}

// A constant word becomes the 17-character scientific text of its value, which the checker and
// AppendToken then read like any number text: the value is held to 11 significant digits.
// RANDOM draws a new value for every occurrence.
void ReplaceConstant(std::string& raw) {
  if (raw == "PI") {
    raw = r6::FormatScientific(r6::Pi(), 17);
  } else if (raw == "EE") {
    raw = r6::FormatScientific(r6::E(), 17);
  } else if (raw == "RANDOM") {
    raw = r6::FormatScientific(NextRandom(), 17);
  }
}

// Stores the accepted raw token as the next token of the list. A "-" first in the list, or after
// an operator, a function or "(", is the unary minus "~".
void AppendToken(ScanState& ls, std::string_view raw, TokenKind kind, r6::Real6 value) {
  TokenList& tokens = ls.tokens;
  Token token;
  if (kind == TokenKind::tkNumber) {
    token = MakeNumberToken(value);
  } else {
    if (kind == TokenKind::tkOperator && raw == "-") {
      const bool unary = tokens.count == 0 ||
                         tokens.items[tokens.count - 1].kind == TokenKind::tkOperator ||
                         tokens.items[tokens.count - 1].text.view() == "(";
      if (unary) raw = "~";
    }
    token = MakeTextToken(kind, raw);
  }
  tokens.items[tokens.count] = token;
  ++tokens.count;
}

}  // namespace

OpCode OpCodeOf(TokenKind kind, std::string_view text) {
  switch (kind) {
    case TokenKind::tkNumber:
      return OpCode::opNumber;
    case TokenKind::tkName:
      return text == "X" ? OpCode::opVarX : OpCode::opVarY;
    case TokenKind::tkParen:
      return OpCode::opParen;
    case TokenKind::tkOperator:
      if (text.size() == 1) return OperatorCharOp(text[0]);
      if (const FunctionName* f = FindFunction(text)) return f->op;
      return OpCode::opUnknown;
  }
  return OpCode::opUnknown;
}

Token MakeNumberToken(r6::Real6 value) {
  Token token;
  token.kind = TokenKind::tkNumber;
  token.value = value;
  token.op = OpCode::opNumber;
  return token;
}

Token MakeTextToken(TokenKind kind, std::string_view text) {
  Token token;
  token.kind = kind;
  token.text = TokenText::From(text);
  token.op = OpCodeOf(kind, token.text.view());
  return token;
}

TokenKind ClassifyToken(std::string_view raw) {
  if (raw.empty()) return TokenKind::tkNumber;
  const char f = raw[0];
  if (std::string_view("-+*/^").find(f) != std::string_view::npos) return TokenKind::tkOperator;
  if (FindFunction(raw) != nullptr) return TokenKind::tkOperator;
  if (f == '(' || f == ')') return TokenKind::tkParen;
  if (f >= 'A' && f <= 'Z') return TokenKind::tkName;
  return TokenKind::tkNumber;
}

bool ScanExpression(std::string_view text, TokenList& tokens, int& errorCode) {
  tokens.count = 0;
  errorCode = 0;
  if (text.empty()) return false;

  ScanState ls{text, 0, tokens};
  std::string raw;
  while (!ls.AtEnd()) {
    if (!NextToken(ls, raw)) {
      errorCode = 1;
      return false;
    }
    ReplaceConstant(raw);
    const TokenKind kind = ClassifyToken(raw);
    r6::Real6 value;
    if (const std::optional<int> fault = CheckToken(raw, kind, tokens, ls.parenBalance, value)) {
      errorCode = *fault;
      return false;
    }
    if (tokens.count == kMaxTokens) {
      errorCode = kTooManyTokensErrorCode;
      return false;
    }
    AppendToken(ls, raw, kind, value);
  }

  if (const std::optional<int> fault = CheckClosing(tokens, ls.parenBalance)) {
    errorCode = *fault;
    return false;
  }
  return true;
}

}  // namespace calc
