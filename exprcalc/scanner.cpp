// The scanner: cuts a blank-free expression into tokens, replaces the constants PI, EE and RANDOM
// by their number text, checks every token right after it is cut, and stores the accepted ones.
// Operator characters, function names and parentheses are found in kOpCodes.
#include "exprcalc/scanner.h"

#include <string>

#include "exprcalc/checker.h"
#include "exprcalc/random.h"

namespace calc {

namespace {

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
    raw = r6::FormatScientific(r6::Pi(), r6::kScientificWidth);
  } else if (raw == "EE") {
    raw = r6::FormatScientific(r6::E(), r6::kScientificWidth);
  } else if (raw == "RANDOM") {
    raw = r6::FormatScientific(NextRandom(), r6::kScientificWidth);
  }
}

// The code of a raw token, which gives its kind: an operator character, a function name or a
// parenthesis by kOpCodes; another letter run a name; anything else (digits and points, or a
// constant's text starting with a blank) a number. Every "-" is opSub here.
OpCode ClassifyToken(std::string_view raw) {
  if (const std::optional<OpCode> op = FindOperator(raw)) return *op;
  if (!raw.empty() && raw[0] >= 'A' && raw[0] <= 'Z') return CodeOfName(raw);
  return OpCode::opNumber;
}

// Stores the accepted raw token as the next token of the list. A "-" first in the list, or after
// an operator, a function or "(", is the unary minus "~".
void AppendToken(ScanState& ls, std::string_view raw, OpCode op, r6::Real6 value) {
  TokenList& tokens = ls.tokens;
  Token token;
  switch (InfoOf(op).kind) {
    case TokenKind::tkNumber:
      token = MakeNumberToken(value);
      break;
    case TokenKind::tkName:
      token = MakeNameToken(raw);
      break;
    case TokenKind::tkOperator:
    case TokenKind::tkParen:
      if (op == OpCode::opSub) {
        const bool unary = tokens.count == 0 ||
                           tokens.items[tokens.count - 1].kind == TokenKind::tkOperator ||
                           tokens.items[tokens.count - 1].op == OpCode::opOpen;
        if (unary) op = OpCode::opNegate;
      }
      token = MakeOperatorToken(op);
      break;
  }
  tokens.items[tokens.count] = token;
  ++tokens.count;
}

}  // namespace

bool ScanExpression(std::string_view text, TokenList& tokens, ErrorCode& errorCode) {
  ScanPlaces places;
  return ScanExpression(text, tokens, errorCode, places);
}

bool ScanExpression(std::string_view text, TokenList& tokens, ErrorCode& errorCode,
                    ScanPlaces& places) {
  std::size_t& stopPosition = places.stopPosition;
  tokens.count = 0;
  errorCode = ErrorCode::ecEmptyExpression;
  stopPosition = text.size();
  if (text.empty()) return false;

  ScanState ls{text, 0, tokens};
  std::string raw;
  while (!ls.AtEnd()) {
    stopPosition = ls.position;
    if (!NextToken(ls, raw)) {
      errorCode = ErrorCode::ecForbiddenCharacter;
      return false;
    }
    ReplaceConstant(raw);
    const OpCode op = ClassifyToken(raw);
    r6::Real6 value;
    if (const std::optional<ErrorCode> fault =
            CheckToken(raw, op, tokens, ls.parenBalance, value)) {
      errorCode = *fault;
      return false;
    }
    if (tokens.count == kMaxTokens) {
      errorCode = kTooManyTokensErrorCode;
      return false;
    }
    places.tokenStarts[tokens.count] = stopPosition;
    AppendToken(ls, raw, op, value);
  }

  stopPosition = text.size();
  if (const std::optional<ErrorCode> fault = CheckClosing(tokens, ls.parenBalance)) {
    errorCode = *fault;
    return false;
  }
  return true;
}

}  // namespace calc
