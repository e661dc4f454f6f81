// The checker: the allowed neighbour pairs, the closing checks, and the fourteen messages.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/page_text.h"
#include "exprcalc/error_code.h"
#include "exprcalc/scanner.h"
#include "logic_test_support.h"
#include "tests/support/screen.h"

namespace calc {
namespace {

using enum ErrorCode;

struct CodeCase {
  std::string_view input;
  std::optional<ErrorCode> code;  // nothing: accepted
};

constexpr std::nullopt_t kAccepted = std::nullopt;

void ExpectCodes(std::initializer_list<CodeCase> cases) {
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.input);
    TokenList tokens;
    ErrorCode code{};
    const bool accepted = ScanExpression(c.input, tokens, code);
    EXPECT_EQ(accepted, !c.code.has_value());
    if (!accepted && c.code) {
      EXPECT_EQ(code, *c.code);
    }
  }
}

TEST(Checker, FirstFaultGivesItsCode) {
  ExpectCodes({
      {"", ecEmptyExpression},
      {"2,5", ecForbiddenCharacter},
      {"1.2.3", ecMalformedNumber},
      {"5.", ecMalformedNumber},
      {".5", kAccepted},
      {".", ecMalformedNumber},
      {"X2", ecMisplacedNumber},
      {"SIN2", ecMisplacedNumber},
      {"2PI", ecMisplacedNumber},
      {"PI.5", ecMisplacedNumber},
      {"2--3", ecMisplacedMinus},
      {"SIN-X", ecMisplacedMinus},
      {"+3", ecMissingOperand},
      {"2+*3", ecMisplacedOperator},
      {"(+3)", ecMisplacedOperator},
      {"2SIN(X)", ecMisplacedFunction},
      {"(1)SIN(X)", ecMisplacedFunction},
      {"2X", ecMisplacedName},
      {"2(3)", ecMisplacedOpen},
      {"X(1)", ecMisplacedOpen},
      {")(", ecUnmatchedClose},
      {"(1))", ecUnmatchedClose},
      {"()", ecMisplacedClose},
      {"(1+)", ecMisplacedClose},
      {"((1)", ecUnbalancedParentheses},
      {"1+", ecEndsWithOperator},
      {"SIN", ecEndsWithOperator},
      {"(2+", ecUnbalancedParentheses},
      {"-(-3)", kAccepted},
      {"2^-1", kAccepted},
      {"-", ecEndsWithOperator},
      {"X=1", ecForbiddenCharacter},
      {con::Cp437<"2á">, ecForbiddenCharacter},
      {"1 +2", ecForbiddenCharacter},
      {"SIN(X)+COS(Y)", kAccepted},
      {"vege", kAccepted},
      {"2.5.", ecMalformedNumber},
      {"((((X))))", kAccepted},
      {"(X))+(", ecUnmatchedClose},
  });
}

// Every pair of a last token and a next token, as the grid of allowed neighbours has it. A pair
// is allowed when the next token got into the list (a closing check may still fail after it).
TEST(Checker, NeighbourGridHolds) {
  // Texts ending in a token of each class, and the number of tokens they make.
  struct Last {
    const char* name;
    const char* text;
    int count;
  };
  const Last lasts[] = {
      {"start", "", 0},       {"number", "2", 1}, {"name", "X", 1},
      {"operator", "2+", 2},  {"minus", "2-", 2}, {"unary minus", "-", 1},
      {"function", "SIN", 1}, {"open", "(", 1},   {"close", "(1)", 3},
  };
  const char* nexts[] = {"3", "-", "*", "COS", "A", "(", ")"};
  // The codes by their numbers; kOk: allowed; kMerge: cannot occur, the two letter runs become
  // one.
  constexpr int kOk = -1;
  constexpr int kMerge = -2;
  const int grid[7][9] = {
      // start number name  op     minus  unary  func    open   close
      {kOk, 3, 3, kOk, kOk, kOk, 3, kOk, 3},            // number
      {kOk, kOk, kOk, kOk, 4, 4, 4, kOk, kOk},          // minus
      {6, kOk, kOk, 5, 5, 5, 5, 5, kOk},                // operator
      {kOk, 7, kMerge, kOk, kOk, kOk, kMerge, kOk, 7},  // function
      {kOk, 8, kMerge, kOk, kOk, kOk, kMerge, kOk, 8},  // name
      {kOk, 9, 9, kOk, kOk, kOk, kOk, kOk, 9},          // open
      {10, kOk, kOk, 11, 11, 11, 11, 11, kOk},          // close
  };
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 9; ++column) {
      if (grid[row][column] == kMerge) continue;
      const Last& last = lasts[column];
      std::string prefix = last.text;
      int prefixCount = last.count;
      // A number after a number can only be written with a constant word.
      if (row == 0 && column == 1) prefix = "PI";
      // A close needs an open before the last token, or it fails the balance first.
      if (row == 6 && column != 0) {
        prefix = "(" + prefix;
        ++prefixCount;
      }
      const std::string text = prefix + nexts[row];
      SCOPED_TRACE(std::string(last.name) + " then " + nexts[row] + ": " + text);
      TokenList tokens;
      ErrorCode code{};
      const bool accepted = ScanExpression(text, tokens, code);
      if (grid[row][column] == kOk) {
        EXPECT_EQ(tokens.count, prefixCount + 1);
        if (!accepted) {
          EXPECT_TRUE(code == ecUnbalancedParentheses || code == ecEndsWithOperator)
              << static_cast<int>(code);
        }
      } else {
        EXPECT_FALSE(accepted);
        EXPECT_EQ(static_cast<int>(code), grid[row][column]);
        EXPECT_EQ(tokens.count, prefixCount);
      }
    }
  }
}

TEST(Checker, ClosingChecksComeAfterEveryToken) {
  ExpectCodes({
      {"(2+", ecUnbalancedParentheses},  // the balance first, though the last token is an operator
      {"((X)", ecUnbalancedParentheses},
      {"X*", ecEndsWithOperator},
      {"X^-", ecEndsWithOperator},
      {"COS", ecEndsWithOperator},
      {"(X)", kAccepted},
  });
}

TEST(Checker, MessagesAreTheFourteenTextsInCodePage437) {
  const char* expected[kErrorCodeCount] = {
      "Ez egy üres kifejezés!",
      "Nem megengedett jel van a kifejezésben!",
      "Nem jó alakban adta meg a számot!",
      "Nem jó helyen áll a szám!",
      "Nem jó helyen all a \"-\"!",
      "Rossz helyen áll az operátor!",
      "Csak egy operandusa van az operátornak!",
      "Nem jó helyen áll a függvény!",
      "Rossz helyen áll a paraméter!",
      "Rossz helyen van a nyitó zarojel!",
      "Egy csukó zárójelnek nincs nyitó párja!",
      "Nem jó helyen van a csukó zárójel!",
      "Nincsnek párban a zárójelek!",
      "Operátorra nem végződhet egy kifejezés!",
  };
  for (std::size_t number = 0; number < kErrorCodeCount; ++number) {
    SCOPED_TRACE(number);
    const std::string_view message = ErrorMessage(static_cast<ErrorCode>(number));
    EXPECT_EQ(testsupport::HungarianCp437Text(message), expected[number]);
  }
  EXPECT_EQ(static_cast<unsigned char>(ErrorMessage(ecEndsWithOperator)[19]), 0x93);  // ő: "ô"
}

}  // namespace
}  // namespace calc
