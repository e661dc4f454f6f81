// The names of a Polish form and the substitution of the parameters' values.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/testing.h"
#include "exprcalc/names.h"
#include "exprcalc/pass.h"
#include "logic_test_support.h"

namespace calc {
namespace {

using testing::PolishOf;
using testing::R;
using testing::TokensText;

// Walks only the first nameCount entries, so the text shows the table's order as well as its
// content.
std::string NamesText(const VariableTable& vars) {
  std::string out;
  for (std::size_t i = 0; i < vars.nameCount; ++i) {
    if (!out.empty()) out += ' ';
    out += vars.entries[i].name.view();
  }
  return out;
}

TEST(Names, AreCollectedInOrderOfFirstOccurrence) {
  struct NamesCase {
    const char* input;
    const char* names;
    int independent;
  };
  // Only X and Y count as independent: "A*X+B" has three names and one independent. Names are
  // upper-cased and cut to six letters, so ALPHABETA and ALPHABX share the one entry ALPHAB.
  const NamesCase cases[] = {
      {"1+2", "", 0},
      {"X*X+X", "X", 1},
      {"SIN(Y)", "Y", 1},
      {"X*Y", "X Y", 2},
      {"Y*X", "Y X", 2},
      {"A*X+B", "A X B", 1},
      {"B+A+B", "B A", 0},
      {"XX+XY+x", "XX XY X", 1},
      {"ALPHABETA+ALPHABX", "ALPHAB", 0},
      {"y-ab*(x+ab)", "Y AB X", 2},
  };
  for (const NamesCase& c : cases) {
    SCOPED_TRACE(c.input);
    const Formula formula = PolishOf(c.input);
    EXPECT_EQ(NamesText(formula.vars), c.names);
    EXPECT_EQ(formula.vars.independentCount, c.independent);
  }
}

TEST(Names, CollectingReplacesTheWholeOldTable) {
  Formula formula = PolishOf("A+B+X+Y");
  // The table still describes A, B, X and Y here, so a collection that merely added to it would
  // keep old names and an independent count of 2.
  formula.polish = PolishOf("C").polish;
  CollectNames(formula);
  EXPECT_EQ(NamesText(formula.vars), "C");
  EXPECT_EQ(formula.vars.independentCount, 0);
}

TEST(Names, ParametersBecomeNumbersWithTheirValues) {
  Formula formula = PolishOf("B*X+A-B/Y");
  ASSERT_EQ(NamesText(formula.vars), "B X A Y");
  formula.vars.entries[0].value = R(-1.5);  // B
  formula.vars.entries[2].value = R(2);     // A
  SubstituteParameters(formula);
  // The Polish form is B X * A + B Y / -. Both occurrences of B take the one entry's value, while
  // X and Y stay names for the evaluation.
  EXPECT_EQ(TokensText(formula.polish), "-1.5 X * 2 + -1.5 Y / -");
  for (std::size_t i = 0; i < formula.polish.count; ++i) {
    const Token& token = formula.polish.items[i];
    if (token.kind == TokenKind::tkNumber) {
      // TokensText shows only kind and value, so the op code, which has to change with them, is
      // checked separately.
      EXPECT_EQ(token.op, OpCode::opNumber);
    }
  }
  // The table itself stays as it was.
  EXPECT_EQ(NamesText(formula.vars), "B X A Y");
}

TEST(Names, NeverWritesPastTheTable) {
  // More distinct names than the table holds: only a hand-made list can have them.
  Formula formula;
  // The two letters count in base 26, which keeps the names distinct: i = 27 gives "BB".
  for (std::size_t i = 0; i < kMaxTokens; ++i) {
    const std::string name = {static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)};
    formula.polish.items[i] = MakeNameToken(name);
  }
  formula.polish.count = kMaxTokens;
  CollectNames(formula);
  EXPECT_EQ(formula.vars.nameCount, kMaxNames);
  SubstituteParameters(formula);
  EXPECT_EQ(formula.polish.items[kMaxNames - 1].kind, TokenKind::tkNumber);
  EXPECT_EQ(formula.polish.items[kMaxNames].kind, TokenKind::tkName);  // no entry: left alone
}

// The whole conversion with its dialogue, on an in-process console fed with typed lines.
TEST(Names, ConversionAsksEachParameterOnceAndSubstitutes) {
  // One typed 2 serves both occurrences of A, and B gets -1, the words after the number being
  // ignored.
  con::StartInProcess(con::CodePage::cp437, "2\n\n  -1  ignored words\n");
  Formula formula = PolishOf("A*X+B-A");
  SetParameterValues(formula);
  EXPECT_EQ(TokensText(formula.polish), "2 X * -1 + 2 -");
  EXPECT_EQ(formula.vars.nameCount, 3);
  EXPECT_EQ(formula.vars.independentCount, 1);
  // With X = 5 this is 2*5 + -1 - 2 = 7.
  const EvalResult result = Evaluate(formula, R(5), R(0));
  EXPECT_EQ(result.fault, EvalFault::efNone);
  EXPECT_EQ(r6::ToDouble(result.value), 7.0);
}

}  // namespace
}  // namespace calc
