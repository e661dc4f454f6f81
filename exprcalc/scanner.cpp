// The scanner: cuts a blank-free expression into tokens, replaces the constants PI, EE and RANDOM
// by their number text, checks every token right after it is cut, and stores the accepted ones.
// Operator characters, function names and parentheses are found in kOpCodes.
#include "exprcalc/scanner.h"

#include <array>
#include <optional>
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
  switch (c) {
    case '-':
    case '+':
    case '*':
    case '/':
    case '^':
    case '(':
    case ')':
      return true;
    default:
      return false;
  }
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

// The end of the run of characters of one class that starts at the position.
template <typename InClass>
std::size_t RunEnd(const ScanState& ls, InClass inClass) {
  std::size_t end = ls.position + 1;
  while (end < ls.text.size() && inClass(ls.text[end])) ++end;
  return end;
}

// The code of an operator character.
OpCode CodeOfOperatorChar(char c) {
  switch (c) {
    case '(':
      return OpCode::opOpen;
    case ')':
      return OpCode::opClose;
    case '+':
      return OpCode::opAdd;
    case '-':
      return OpCode::opSub;
    case '*':
      return OpCode::opMul;
    case '/':
      return OpCode::opDiv;
    default:
      return OpCode::opPow;
  }
}

// The code of an upper-case letter run: a function's by kOpCodes, a name's otherwise.
OpCode CodeOfWord(std::string_view word) {
  for (std::size_t i = static_cast<std::size_t>(OpCode::opAbs); i < kOpCodes.size(); ++i) {
    const std::string_view text = kOpCodes[i].text;
    if (text.size() != word.size() || text[0] != word[0]) continue;
    std::size_t k = 0;
    while (k < word.size() && text[k] == word[k]) ++k;
    if (k == word.size()) return kOpCodes[i].op;
  }
  return CodeOfName(word);
}

// A constant word becomes the 17-character scientific text of its value, which the checker and
// AppendToken then read like any number text: the value is held to 11 significant digits.
// RANDOM draws a new value for every occurrence. False for any other word.
bool ReplaceConstant(std::string& raw) {
  if (raw.size() != 2 && raw.size() != 6) return false;
  if (raw == "PI") {
    raw = r6::FormatScientific(r6::Pi(), r6::kScientificWidth);
  } else if (raw == "EE") {
    raw = r6::FormatScientific(r6::E(), r6::kScientificWidth);
  } else if (raw == "RANDOM") {
    raw = r6::FormatScientific(NextRandom(), r6::kScientificWidth);
  } else {
    return false;
  }
  return true;
}

// Cuts the next raw token at the position and gives its code, which gives its kind: a run of
// digits and points (a number, its text a view of the expression's), a run of letters (upper
// case in `word`: a function by kOpCodes, a constant's number text, or a name), or one operator
// character or parenthesis by kOpCodes. Every "-" is opSub here. Nothing, with the position
// unchanged, at a character of no class.
std::optional<OpCode> NextToken(ScanState& ls, std::string& word, std::string_view& raw) {
  const char c = ls.Current();
  const std::size_t start = ls.position;
  if (IsDigitOrPoint(c)) {
    ls.position = RunEnd(ls, IsDigitOrPoint);
    raw = ls.text.substr(start, ls.position - start);
    return OpCode::opNumber;
  }
  if (IsLetter(c)) {
    ls.position = RunEnd(ls, IsLetter);
    word.assign(ls.text.data() + start, ls.position - start);
    for (char& letter : word) letter = ToUpper(letter);
    const bool constant = ReplaceConstant(word);
    raw = word;
    return constant ? OpCode::opNumber : CodeOfWord(word);
  }
  if (IsOperatorChar(c)) {
    ++ls.position;
    raw = ls.text.substr(start, 1);
    return CodeOfOperatorChar(c);
  }
  return std::nullopt;
}

// The token of every operator, function and parenthesis code, made once.
const Token& OperatorToken(OpCode op) {
  static const std::array<Token, kOpCodes.size()> kTokens = [] {
    std::array<Token, kOpCodes.size()> tokens{};
    for (const OpCodeInfo& info : kOpCodes) {
      if (info.kind == TokenKind::tkOperator || info.kind == TokenKind::tkParen)
        tokens[static_cast<std::size_t>(info.op)] = MakeOperatorToken(info.op);
    }
    return tokens;
  }();
  return kTokens[static_cast<std::size_t>(op)];
}

// Stores the accepted raw token as the next token of the list. A "-" first in the list, or after
// an operator, a function or "(", is the unary minus "~".
void AppendToken(ScanState& ls, std::string_view raw, OpCode op, r6::Real6 value) {
  TokenList& tokens = ls.tokens;
  Token& token = tokens.items[tokens.count];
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
      token = OperatorToken(op);
      break;
  }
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
  std::string word;
  while (!ls.AtEnd()) {
    stopPosition = ls.position;
    std::string_view raw;
    const std::optional<OpCode> code = NextToken(ls, word, raw);
    if (!code) {
      errorCode = ErrorCode::ecForbiddenCharacter;
      return false;
    }
    const OpCode op = *code;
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
