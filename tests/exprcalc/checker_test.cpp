// The checker: the allowed neighbour pairs, the closing checks, and the fourteen messages.
#include <gtest/gtest.h>

#include <string>

#include "exprcalc/scanner.h"
#include "logic_test_support.h"

namespace calc {
namespace {

struct CodeCase {
  const char* input;
  int code;  // -1: accepted
};

TEST(Checker, FirstFaultGivesItsCode) {
  const CodeCase cases[] = {
      {"", 0},        {"2,5", 1},       {"1.2.3", 2},      {"5.", 2},      {".5", -1},
      {".", 2},       {"X2", 3},        {"SIN2", 3},       {"2PI", 3},     {"PI.5", 3},
      {"2--3", 4},    {"SIN-X", 4},     {"+3", 6},         {"2+*3", 5},    {"(+3)", 5},
      {"2SIN(X)", 7}, {"(1)SIN(X)", 7}, {"2X", 8},         {"2(3)", 9},    {"X(1)", 9},
      {")(", 10},     {"(1))", 10},     {"()", 11},        {"(1+)", 11},   {"((1)", 12},
      {"1+", 13},     {"SIN", 13},      {"(2+", 12},       {"-(-3)", -1},  {"2^-1", -1},
      {"-", 13},      {"X=1", 1},       {"2\xA0", 1},      {"1 +2", 1},    {"SIN(X)+COS(Y)", -1},
      {"vege", -1},   {"2.5.", 2},      {"((((X))))", -1}, {"(X))+(", 10},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.input);
    TokenList tokens;
    int code = -1;
    const bool accepted = ScanExpression(c.input, tokens, code);
    EXPECT_EQ(accepted, c.code < 0);
    if (!accepted) {
      EXPECT_EQ(code, c.code);
    }
  }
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
  // kOk: allowed; kMerge: cannot occur, the two letter runs become one.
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
      int code = -1;
      const bool accepted = ScanExpression(text, tokens, code);
      if (grid[row][column] == kOk) {
        EXPECT_EQ(tokens.count, prefixCount + 1);
        if (!accepted) {
          EXPECT_TRUE(code == 12 || code == 13) << code;
        }
      } else {
        EXPECT_FALSE(accepted);
        EXPECT_EQ(code, grid[row][column]);
        EXPECT_EQ(tokens.count, prefixCount);
      }
    }
  }
}

TEST(Checker, ClosingChecksComeAfterEveryToken) {
  const CodeCase cases[] = {
      {"(2+", 12},  // the balance first, though the last token is an operator
      {"((X)", 12}, {"X*", 13}, {"X^-", 13}, {"COS", 13}, {"(X)", -1},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.input);
    TokenList tokens;
    int code = -1;
    EXPECT_EQ(ScanExpression(c.input, tokens, code), c.code < 0);
    if (c.code >= 0) {
      EXPECT_EQ(code, c.code);
    }
  }
}

TEST(Checker, MessagesAreTheFourteenTextsInCodePage437) {
  const char* expected[kErrorCount] = {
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
  for (int code = 0; code < kErrorCount; ++code) {
    SCOPED_TRACE(code);
    const std::string_view message = ErrorMessage(code);
    EXPECT_EQ(testing::Cp437ToUtf8(message), expected[code]);
    EXPECT_LE(message.size(), 50u);
  }
  EXPECT_EQ(static_cast<unsigned char>(ErrorMessage(13)[19]), 0x93);  // ő as the 437 "ô"
  EXPECT_TRUE(ErrorMessage(-1).empty());
  EXPECT_TRUE(ErrorMessage(kErrorCount).empty());
}

}  // namespace
}  // namespace calc
