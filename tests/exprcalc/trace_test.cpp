// The trace's recorders against the calculator's own conversion and evaluation: the worked
// example step by step, and over random expressions the last output is the Polish form the
// listing shows, the last stack the value the dialogue prints, and a refused text's caret the
// place where the scanner stopped.
#include "exprcalc/trace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "exprcalc/listing.h"
#include "logic_test_support.h"

namespace calc {
namespace {

using testing::R;
using testing::ScanAccepted;

// Copies the tokens into a TokenList because TokensText takes one. The count is not checked
// against the list's room, so the tokens passed must fit into items.
std::string Texts(const std::vector<Token>& tokens) {
  TokenList list;
  for (const Token& token : tokens) list.items[list.count++] = token;
  return testing::TokensText(list);
}

// The separator goes in front of each move but the first, so two moves give "pop *, push" and a
// step without moves gives an empty string.
std::string Moves(const ConversionStep& step) {
  std::string out;
  for (const std::string& move : step.moves) out += (out.empty() ? "" : ", ") + move;
  return out;
}

// Compares the three fields with no tolerance: a recorded value must be the very one the evaluator
// computed, not one that merely prints alike.
bool SameBits(const r6::Real6& a, const r6::Real6& b) {
  return a.significand == b.significand && a.exponent == b.exponent && a.negative == b.negative;
}

// The compile of a text with the trace's recorder attached.
ExpressionTrace CompileTraced(std::string_view text, Formula& formula) {
  // The recorder fills this trace while the compile runs, and the compiled formula goes out
  // through the parameter. A refused text comes back with trace.error set, so callers check that
  // before they use the formula.
  ExpressionTrace trace;
  trace.text = text;
  TraceRecorder recorder(trace);
  formula = CompileExpression(text, recorder).formula;
  return trace;
}

// The trace of an accepted text as the batch mode makes it, at x and y.
ExpressionTrace TraceOf(std::string_view text, r6::Real6 x, r6::Real6 y) {
  // The check on the error is an EXPECT because GoogleTest's ASSERT macros return without a value
  // and so cannot stand in a function that returns a trace.
  Formula formula;
  ExpressionTrace trace = CompileTraced(text, formula);
  EXPECT_FALSE(trace.error.has_value()) << text;
  // The Polish form and the point are put in before the evaluation recorder is attached, so the
  // finished trace holds formula, point, steps and result together.
  trace.polish = formula.polish;
  trace.x = x;
  trace.y = y;
  EvaluationRecorder evaluation(trace);
  trace.result = Evaluate(formula, x, y, evaluation);
  return trace;
}

// The expression brings each rule of the conversion into play: "/" pops "*" of equal priority, "-"
// pops the stronger "/", "^" stays above the weaker "-", and ")" pops only down to its "(".
TEST(TraceConversion, FollowsTheOperatorStackStepByStep) {
  struct Row {
    const char* token;
    // Counted from 1 in the typed text, and 0 for the end step, which has no token.
    std::size_t column;
    ConversionRule rule;
    const char* moves;
    const char* stack;
    const char* output;
  };
  using enum ConversionRule;
  // Stack and output are those after the step. SIN takes columns 14 to 16, so its "(" stands in
  // column 17. The minus after "^" is a sign and appears as "~", unlike the subtraction in column
  // 10.
  const Row rows[] = {
      {"A", 1, crOutput, "output", "", "A"},
      {"*", 2, crPushed, "push", "*", "A"},
      {"(", 3, crParenthesisOpened, "push", "* (", "A"},
      {"B", 4, crOutput, "output", "* (", "A B"},
      {"+", 5, crPushed, "push", "* ( +", "A B"},
      {"C", 6, crOutput, "output", "* ( +", "A B C"},
      {")", 7, crParenthesisClosed, "pop +, discard ( )", "*", "A B C +"},
      {"/", 8, crPoppedByPriority, "pop *, push", "/", "A B C + *"},
      {"D", 9, crOutput, "output", "/", "A B C + * D"},
      {"-", 10, crPoppedByPriority, "pop /, push", "-", "A B C + * D /"},
      {"E", 11, crOutput, "output", "-", "A B C + * D / E"},
      {"^", 12, crPushed, "push", "- ^", "A B C + * D / E"},
      {"~", 13, crPrefixWaiting, "push", "- ^ ~", "A B C + * D / E"},
      {"SIN", 14, crPrefixWaiting, "push", "- ^ ~ SIN", "A B C + * D / E"},
      {"(", 17, crParenthesisOpened, "push", "- ^ ~ SIN (", "A B C + * D / E"},
      {"F", 18, crOutput, "output", "- ^ ~ SIN (", "A B C + * D / E F"},
      {")", 19, crParenthesisClosed, "discard ( )", "- ^ ~ SIN", "A B C + * D / E F"},
      {"end", 0, crEnd, "pop SIN, pop ~, pop ^, pop -", "", "A B C + * D / E F SIN ~ ^ -"},
  };
  const ExpressionTrace trace = TraceOf("A*(B+C)/D-E^-SIN(F)", R(0), R(0));
  // Stops the test on a different number of steps, since the loop uses one index for both lists.
  ASSERT_EQ(trace.conversion.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const ConversionStep& step = trace.conversion[i];
    SCOPED_TRACE("step " + std::to_string(i + 1));
    EXPECT_EQ(step.token ? std::string(step.token->text.view()) : "end", rows[i].token);
    EXPECT_EQ(step.column, rows[i].column);
    // The names are compared in place of the enum values so that a failure prints readable words.
    EXPECT_EQ(RuleName(step.rule), RuleName(rows[i].rule));
    EXPECT_EQ(Moves(step), rows[i].moves);
    EXPECT_EQ(Texts(step.stack), rows[i].stack);
    EXPECT_EQ(Texts(step.output), rows[i].output);
  }
}

TEST(TraceEvaluation, EndsInTheFaultAndTheTokenThatRaisedIt) {
  struct Row {
    const char* text;
    // Steps recorded before the evaluation ended. The token that raises a fault adds none, so a
    // fault at step 3 leaves 2.
    std::size_t stepsTold;
    // The place of the faulting token in the Polish form, counted from 1, or empty when a value
    // comes out.
    std::optional<std::size_t> faultStep;
  };
  // For example, 1/0+2 becomes 1 0 / 2 +. The two numbers are pushed and recorded, then "/" raises
  // the fault as the third token, and 2 and + are not reached.
  const Row rows[] = {
      {"1+2*3", 5, std::nullopt},
      {"1/0+2", 2, 3},  // the "/" is the third Polish token
      {"LN(0)", 1, 2},
      {"2^3", 3, std::nullopt},
      {"-2^2", 4, std::nullopt},  // 2 ~ 2 ^: a negative base to a whole power
      {"(-8)^0.5", 3, 4},         // 8 ~ 0.5 ^: to a power that is not whole
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const ExpressionTrace trace = TraceOf(row.text, R(0), R(0));
    EXPECT_EQ(trace.evaluation.size(), row.stepsTold);
    EXPECT_EQ(FaultStep(trace), row.faultStep);
    EXPECT_EQ(trace.result.fault != EvalFault::efNone, row.faultStep.has_value());
  }
}

TEST(TraceText, ShowsTheCaretUnderTheTokenThatRaisedTheCode) {
  struct Row {
    const char* text;
    // The whole second line of the trace text. A caret one column later has one blank more in
    // front: column 2 for 2PI, 3 for 1+*2 and 6 for SIN(X.
    const char* caretLine;  // nullptr: none
  };
  const Row rows[] = {
      {"1+*2", "              ^"}, {"SIN(X", "                 ^"},  // code 12: one past the end
      {"2PI", "             ^"},                                     // the constant's first letter
      {"2,5", "             ^"},   {"", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    Formula formula;
    const ExpressionTrace trace = CompileTraced(row.text, formula);
    ASSERT_TRUE(trace.error.has_value());
    const std::string text = FormatTraceText(trace);
    // Drops the first line; the next statement cuts the rest at its first line end, which leaves
    // the second line alone.
    const std::string second = text.substr(text.find('\n') + 1);
    const std::string line = second.substr(0, second.find('\n'));
    if (row.caretLine) {
      EXPECT_EQ(line, row.caretLine);
    } else {
      // An empty text has no place to point at, so the error line follows at once. Searching
      // backwards from position 0 tests whether the line begins with the word.
      EXPECT_EQ(line.rfind("error", 0), 0u) << line;
    }
  }
}

// ---- Random expressions --------------------------------------------------------------------

using testing::RandomExpression;

TEST(TraceProperty, LastOutputIsTheListedPolishFormAndLastStackTheValue) {
  // The fixed seed gives the same expressions on every run, so a failure can be repeated.
  std::mt19937 random(20251224);
  int accepted = 0, valued = 0;
  for (int n = 0; n < 3000; ++n) {
    const std::string text = RandomExpression(random, 4);
    if (text.size() > 126) continue;
    // The compile watching nothing.
    const CompiledExpression compiled = CompileExpression(text);
    // Refused texts must be left out here, because TraceOf expects an accepted one.
    if (!compiled.Accepted()) continue;  // e.g. a minus after a minus
    ++accepted;
    SCOPED_TRACE(text);
    const r6::Real6 x = R(0.75), y = R(-1.5);
    const ExpressionTrace trace = TraceOf(text, x, y);
    const TokenList& tokens = compiled.tokens;
    const Formula& plain = compiled.formula;

    // One step for each scanned token, parentheses included, and one for the end. This also makes
    // sure that back() below has a step to return.
    ASSERT_EQ(trace.conversion.size(), tokens.count + 1u);
    const ConversionStep& last = trace.conversion.back();
    EXPECT_FALSE(last.token.has_value());
    EXPECT_TRUE(last.stack.empty());
    TokenList output;
    for (const Token& token : last.output) output.items[output.count++] = token;
    // The last step's output and the trace's own converted list are each held against the compile
    // without a recorder, so recording must not alter the conversion.
    EXPECT_EQ(PolishLine(output), PolishLine(plain.polish));
    EXPECT_EQ(PolishLine(trace.converted), PolishLine(plain.polish));

    // The evaluation without a recorder is the reference for both the fault and the value.
    const EvalResult value = Evaluate(plain, x, y);
    EXPECT_EQ(trace.result.fault, value.fault);
    if (value.fault == EvalFault::efNone) {
      ++valued;
      // Without a fault each Polish token gives one step, and the last one must leave a single
      // value on the stack: the result.
      ASSERT_EQ(trace.evaluation.size(), plain.polish.count);
      ASSERT_EQ(trace.evaluation.back().stack.size(), 1u);
      EXPECT_TRUE(SameBits(trace.evaluation.back().stack[0], value.value));
      EXPECT_TRUE(SameBits(trace.result.value, value.value));
    } else {
      EXPECT_LE(trace.evaluation.size(), plain.polish.count);
    }
  }
  // Skipped texts fail nothing, so these lower limits keep the test from passing with hardly an
  // expression checked.
  EXPECT_GT(accepted, 1000);
  EXPECT_GT(valued, 300);
}

TEST(TraceProperty, ARefusedTextsCaretIsWhereTheScannerStopped) {
  std::mt19937 random(4242);
  // The comma is the one character here that the scanner forbids; the test relies on this when it
  // looks at the character under the caret.
  const std::string alphabet = "12.X(+-*)^SIN,PI";
  int refused = 0;
  for (int n = 0; n < 5000; ++n) {
    std::string text;
    // Gives 1 to 12 characters, so the text itself is never empty.
    const std::size_t length = 1 + random() % 12;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    Formula formula;
    const ExpressionTrace trace = CompileTraced(text, formula);
    if (!trace.error) continue;
    ++refused;
    const ErrorCode code = *trace.error;
    SCOPED_TRACE(text + " code " + std::to_string(static_cast<int>(code)));
    const std::optional<std::size_t> column = ErrorColumn(trace);
    ASSERT_TRUE(column.has_value());
    // These two faults show only once the whole text has been read, so the caret stands one past
    // its last character.
    if (code == ErrorCode::ecUnbalancedParentheses || code == ErrorCode::ecEndsWithOperator) {
      EXPECT_EQ(*column, text.size() + 1);
      continue;
    }
    // The caret must lie on a character, as the text is cut before it and indexed at it below.
    ASSERT_LE(*column, text.size());
    // Everything before the caret passes the checks of each token (at most a closing check
    // fails there) and gives exactly the tokens accepted before the fault.
    const std::string before = text.substr(0, *column - 1);
    TokenList prefixTokens;
    ErrorCode prefixCode{};
    // The part before the caret may be incomplete by itself: 1+*2 is refused in column 3 and
    // leaves "1+", which ends with an operator, and a fault in column 1 leaves an empty text. The
    // tokens read so far are counted even when this scan fails.
    if (!ScanExpression(before, prefixTokens, prefixCode)) {
      EXPECT_TRUE(prefixCode == ErrorCode::ecEmptyExpression ||
                  prefixCode == ErrorCode::ecUnbalancedParentheses ||
                  prefixCode == ErrorCode::ecEndsWithOperator)
          << static_cast<int>(prefixCode);
    }
    EXPECT_EQ(prefixTokens.count, trace.tokens.count);
    if (code == ErrorCode::ecForbiddenCharacter) {
      EXPECT_EQ(text[*column - 1], ',');
    }
  }
  EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace calc
