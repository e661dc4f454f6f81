// The scanner: cuts a blank-free expression into tokens, replaces the constants PI, EE and RANDOM
// by their number text, checks every token right after it is cut, and stores the accepted ones.
// Operator characters, function names and parentheses are found in kOpCodes, through tables made
// from it at compile time. A scan allocates nothing (but for a constant's text).
#include "exprcalc/scanner.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "exprcalc/checker.h"
#include "exprcalc/random.h"

namespace calc {

namespace {

// What a character starts: a number (a digit or a point), a word (a letter), an operator or a
// parenthesis (with its code), or nothing the calculator takes.
enum class CharClass : std::uint8_t { ccNone, ccNumber, ccLetter, ccOperator };

struct CharInfo {
  CharClass charClass = CharClass::ccNone;
  OpCode op = OpCode::opNumber;  // ccOperator: the character's code ("-" is opSub)
};

constexpr std::array<CharInfo, 256> kCharInfo = [] {
  std::array<CharInfo, 256> table{};
  for (char c = '0'; c <= '9'; ++c)
    table[static_cast<unsigned char>(c)].charClass = CharClass::ccNumber;
  table['.'].charClass = CharClass::ccNumber;
  for (char c = 'A'; c <= 'Z'; ++c) {
    table[static_cast<unsigned char>(c)].charClass = CharClass::ccLetter;
    table[static_cast<unsigned char>(c - 'A' + 'a')].charClass = CharClass::ccLetter;
  }
  // One character of an operator's or parenthesis's text; "~" stands only in the Polish form.
  for (const OpCodeInfo& info : kOpCodes) {
    const bool symbol = info.kind == TokenKind::tkParen ||
                        (info.kind == TokenKind::tkOperator && info.text.size() == 1);
    if (symbol && info.op != OpCode::opNegate)
      table[static_cast<unsigned char>(info.text[0])] = {CharClass::ccOperator, info.op};
  }
  return table;
}();

const CharInfo& InfoOfChar(char c) {
  return kCharInfo[static_cast<unsigned char>(c)];
}

// A word of at most kMaxTokenText letters as one number, its first letter in the lowest byte:
// two words are equal when their numbers are.
static_assert(kMaxTokenText <= sizeof(std::uint64_t), "a word of kMaxTokenText letters packs");
constexpr std::uint64_t PackWord(std::string_view word) {
  std::uint64_t packed = 0;
  for (std::size_t i = 0; i < word.size(); ++i)
    packed |= std::uint64_t{static_cast<unsigned char>(word[i])} << (8 * i);
  return packed;
}

struct FunctionWord {
  std::uint64_t packed = 0;
  OpCode op = OpCode::opNumber;
};

// The functions' names of kOpCodes, the codes from opAbs on.
constexpr std::size_t kFunctionCount = kOpCodes.size() - static_cast<std::size_t>(OpCode::opAbs);
constexpr std::array<FunctionWord, kFunctionCount> kFunctionWords = [] {
  std::array<FunctionWord, kFunctionCount> words{};
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    const OpCodeInfo& info = kOpCodes[i + static_cast<std::size_t>(OpCode::opAbs)];
    words[i] = {PackWord(info.text), info.op};
  }
  return words;
}();
static_assert(
    [] {
      for (const FunctionWord& word : kFunctionWords) {
        if (InfoOf(word.op).text.size() > kMaxTokenText) return false;
      }
      return true;
    }(),
    "every function name fits a packed word");

using OperatorTokens = std::array<Token, kOpCodes.size()>;

// The token of every operator, function and parenthesis code (by its code), made once.
const OperatorTokens& OperatorTokensByCode() {
  static const OperatorTokens kTokens = [] {
    OperatorTokens tokens{};
    for (const OpCodeInfo& info : kOpCodes) {
      if (info.kind == TokenKind::tkOperator || info.kind == TokenKind::tkParen)
        tokens[static_cast<std::size_t>(info.op)] = MakeOperatorToken(info.op);
    }
    return tokens;
  }();
  return kTokens;
}

// The state of one scan: the text, the next position (0-based), what the checks keep, the
// number text of the last constant word, and the operators' tokens.
struct ScanState {
  explicit ScanState(std::string_view scanned) : text(scanned) {}

  const Token& OperatorToken(OpCode op) const {
    return operatorTokens[static_cast<std::size_t>(op)];
  }

  std::string_view text;
  std::size_t position = 0;
  CheckState check;
  std::string constantText;
  const OperatorTokens& operatorTokens = OperatorTokensByCode();
};

// The end of the run of characters of `charClass` that starts at the position.
std::size_t RunEnd(const ScanState& ls, CharClass charClass) {
  std::size_t end = ls.position + 1;
  while (end < ls.text.size() && InfoOfChar(ls.text[end]).charClass == charClass) ++end;
  return end;
}

// A number's text, checked and read into `token`.
std::optional<ErrorCode> ReadNumberText(ScanState& ls, std::string_view raw, Token& token) {
  r6::Real6 value;
  const std::optional<ErrorCode> fault = CheckNumber(raw, ls.check, value);
  token = MakeNumberToken(value);
  return fault;
}

// number: a run of digits and points.
std::optional<ErrorCode> ReadNumber(ScanState& ls, Token& token) {
  const std::size_t start = ls.position;
  ls.position = RunEnd(ls, CharClass::ccNumber);
  return ReadNumberText(ls, ls.text.substr(start, ls.position - start), token);
}

// A constant word (PI, EE, RANDOM) becomes the 17-character scientific text of its value, which
// the checker then reads like any number text: the value is held to 11 significant digits.
// RANDOM draws a new value for every occurrence. False for any other word.
bool FormatConstant(std::uint64_t word, std::string& text) {
  constexpr std::uint64_t kPi = PackWord("PI");
  constexpr std::uint64_t kE = PackWord("EE");
  constexpr std::uint64_t kRandom = PackWord("RANDOM");
  if (word == kPi) {
    text = r6::FormatScientific(r6::Pi(), r6::kScientificWidth);
  } else if (word == kE) {
    text = r6::FormatScientific(r6::E(), r6::kScientificWidth);
  } else if (word == kRandom) {
    text = r6::FormatScientific(NextRandom(), r6::kScientificWidth);
  } else {
    return false;
  }
  return true;
}

// word: a run of letters, taken in upper case: a constant, a function by kOpCodes, or a name (of
// its first kMaxTokenText letters).
std::optional<ErrorCode> ReadWord(ScanState& ls, Token& token) {
  const std::size_t start = ls.position;
  ls.position = RunEnd(ls, CharClass::ccLetter);
  const std::size_t length = ls.position - start;
  const std::size_t kept = length < kMaxTokenText ? length : kMaxTokenText;
  std::array<char, kMaxTokenText> upper{};
  std::uint64_t packed = 0;  // the upper-case word as PackWord packs it
  for (std::size_t i = 0; i < kept; ++i) {
    const auto letter = static_cast<unsigned char>(ls.text[start + i] & ~0x20);
    upper[i] = static_cast<char>(letter);
    packed |= std::uint64_t{letter} << (8 * i);
  }
  const std::string_view word(upper.data(), kept);
  if (length <= kMaxTokenText) {
    if (FormatConstant(packed, ls.constantText)) return ReadNumberText(ls, ls.constantText, token);
    for (const FunctionWord& function : kFunctionWords) {
      if (function.packed != packed) continue;
      token = ls.OperatorToken(function.op);
      return CheckToken(function.op, ls.check);
    }
  }
  token = MakeNameToken(word);
  return CheckToken(token.op, ls.check);
}

// An operator character or a parenthesis. A "-" first, or after an operator, a function or "(",
// is the unary minus "~".
std::optional<ErrorCode> ReadOperator(ScanState& ls, Token& token) {
  OpCode op = InfoOfChar(ls.text[ls.position]).op;
  ++ls.position;
  if (op == OpCode::opSub) {
    const TokenClass last = ls.check.last;
    if (last == TokenClass::tcStart || last == TokenClass::tcOpen || checking::IsAnyOperator(last))
      op = OpCode::opNegate;
  }
  token = ls.OperatorToken(op);
  return CheckToken(op, ls.check);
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

  ScanState ls(text);
  Token beyondList;  // where the token that finds the list full is read
  while (ls.position < text.size()) {
    const std::size_t start = ls.position;
    stopPosition = start;
    Token& token = tokens.count < kMaxTokens ? tokens.items[tokens.count] : beyondList;
    std::optional<ErrorCode> fault;
    switch (InfoOfChar(text[start]).charClass) {
      case CharClass::ccNumber:
        fault = ReadNumber(ls, token);
        break;
      case CharClass::ccLetter:
        fault = ReadWord(ls, token);
        break;
      case CharClass::ccOperator:
        fault = ReadOperator(ls, token);
        break;
      case CharClass::ccNone:
        fault = ErrorCode::ecForbiddenCharacter;
        break;
    }
    if (fault) {
      errorCode = *fault;
      return false;
    }
    if (tokens.count == kMaxTokens) {
      errorCode = kTooManyTokensErrorCode;
      return false;
    }
    places.tokenStarts[tokens.count++] = start;
  }

  stopPosition = text.size();
  if (const std::optional<ErrorCode> fault = CheckClosing(ls.check)) {
    errorCode = *fault;
    return false;
  }
  return true;
}

}  // namespace calc
