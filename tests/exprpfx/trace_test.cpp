// exprpfx's trace: the steps of the stage's own conversion, and the Polish-form file it gives,
// byte for byte what the conversion without a trace writes.
#include "exprpfx/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exprpfx/convert.h"

namespace {

// Compares the recorded steps of a conversion with hand-written tables, one row for each token and
// a last one for the end. Each step holds the token, its column, the rule applied, the moves made,
// and the stack and output as they stand afterwards. The helpers flatten these lists into strings
// so that a row stays readable. The file the trace produces is also compared with a plain
// ConvertTokens run, so tracing cannot change the result unnoticed.
std::string Joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) out += (out.empty() ? "" : " ") + text;
  return out;
}

// Moves are joined by a comma, since a single move such as "pop SIN" already contains a blank.
std::string Moves(const exprpfx::StageStep& step) {
  std::string out;
  for (const std::string& move : step.moves) out += (out.empty() ? "" : ", ") + move;
  return out;
}

// Gives the reference bytes: the untraced conversion, with CR LF added after each line.
std::string PlainFile(const std::string& bytes) {
  exprlex::MemorySource source{bytes};
  std::string out;
  exprpfx::ConvertTokens(source, [&](const exprlex::LexToken& token) {
    out += exprlex::FormatLexTokenLine(token) + "\r\n";
  });
  return out;
}

struct StepRow {
  const char* token;
  std::size_t column;  // 0: the end
  const char* rule;
  const char* moves;
  const char* stack;
  const char* output;
};

void ExpectSteps(const std::string& file, const std::vector<StepRow>& rows) {
  std::string bytes;
  const exprpfx::StageTrace trace = exprpfx::TraceTokenFile(file, bytes);
  EXPECT_EQ(bytes, PlainFile(file));
  // An assertion that stops here keeps the loop from indexing past the shorter of the two lists.
  ASSERT_EQ(trace.steps.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    const exprpfx::StageStep& step = trace.steps[i];
    // The closing step has no token; "end" stands for it in the tables.
    EXPECT_EQ(step.token ? step.token->Text : "end", rows[i].token);
    EXPECT_EQ(step.column, rows[i].column);
    EXPECT_EQ(exprpfx::StageRuleName(step.rule), rows[i].rule);
    EXPECT_EQ(Moves(step), rows[i].moves);
    EXPECT_EQ(Joined(step.stack), rows[i].stack);
    EXPECT_EQ(Joined(step.output), rows[i].output);
  }
}

// Columns count from 1 as if the token texts stood side by side without blanks: SIN takes 1 to 3,
// so "(" is at 4. The stack is listed from bottom to top, and the output grows from row to row. At
// "+" the waiting SIN has the higher priority and is popped before the push; "*" is stronger than
// "+" and simply goes on top.
TEST(StageTrace, FollowsTheStackOfWaitingSymbols) {
  ExpectSteps("2 SIN\r\n2 (\r\n1 X\r\n2 )\r\n2 +\r\n0 2\r\n2 *\r\n2 PI\r\n",
              {
                  {"SIN", 1, "pushed", "push", "SIN", ""},
                  {"(", 4, "parenthesis-opened", "push", "SIN (", ""},
                  {"X", 5, "output", "output", "SIN (", "X"},
                  {")", 6, "parenthesis-closed", "discard ( )", "SIN", "X"},
                  {"+", 7, "popped-by-priority", "pop SIN, push", "+", "X SIN"},
                  {"2", 8, "output", "output", "+", "X SIN 2"},
                  {"*", 9, "pushed", "push", "+ *", "X SIN 2"},
                  {"PI", 10, "pushed", "push", "+ * PI", "X SIN 2"},
                  {"end", 0, "end", "pop PI, pop *, pop +", "", "X SIN 2 PI * +"},
              });
}

// The stray ")" pops "+" while looking for its partner, finds none and is itself discarded. FOO
// then waits with priority 10, so "^" with 7 releases it.
TEST(StageTrace, ShowsAnUnmatchedCloseAndAnUnknownOperation) {
  ExpectSteps("0 1\r\n2 +\r\n0 2\r\n2 )\r\n2 FOO\r\n2 ^\r\n0 3\r\n",
              {
                  {"1", 1, "output", "output", "", "1"},
                  {"+", 2, "pushed", "push", "+", "1"},
                  {"2", 3, "output", "output", "+", "1 2"},
                  {")", 4, "unmatched-close", "pop +, discard )", "", "1 2 +"},
                  // no symbol: the functions' priority
                  {"FOO", 5, "pushed", "push", "FOO", "1 2 +"},
                  {"^", 8, "popped-by-priority", "pop FOO, push", "^", "1 2 + FOO"},
                  {"3", 9, "output", "output", "^", "1 2 + FOO 3"},
                  {"end", 0, "end", "pop ^", "", "1 2 + FOO 3 ^"},
              });
}

TEST(StageTrace, TellsThePushAFullStackDrops) {
  std::string file;
  for (int i = 0; i < 101; ++i) file += "2 (\r\n";
  std::string bytes;
  const exprpfx::StageTrace trace = exprpfx::TraceTokenFile(file, bytes);
  EXPECT_EQ(bytes, PlainFile(file));
  // 101 parentheses and the end make 102 steps; the dropped push still has a step of its own.
  ASSERT_EQ(trace.steps.size(), 102u);
  // Index 99 is the hundredth parenthesis, the last that fits; index 100 is the one dropped.
  EXPECT_EQ(Moves(trace.steps[99]), "push");
  EXPECT_EQ(exprpfx::StageRuleName(trace.steps[99].rule), "parenthesis-opened");
  EXPECT_EQ(trace.steps[99].stack.size(), 100u);
  EXPECT_EQ(Moves(trace.steps[100]), "drop: stack full");
  EXPECT_EQ(exprpfx::StageRuleName(trace.steps[100].rule), "stack-full");
  EXPECT_EQ(trace.steps[100].stack.size(), 100u);
  // At the end the 100 stored parentheses are written out, without the dropped one.
  EXPECT_EQ(trace.steps.back().output.size(), 100u);
}

}  // namespace
