// exprpfx's trace: the steps of the stage's own conversion, and the Polish-form file it gives,
// byte for byte what the conversion without a trace writes.
#include "exprpfx/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exprpfx/convert.h"

namespace {

std::string Joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) out += (out.empty() ? "" : " ") + text;
  return out;
}

std::string Actions(const exprpfx::StageStep& step) {
  std::string out;
  for (const std::string& action : step.actions) out += (out.empty() ? "" : ", ") + action;
  return out;
}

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
  const char* action;
  const char* stack;
  const char* output;
};

void ExpectSteps(const std::string& file, const std::vector<StepRow>& rows) {
  std::string bytes;
  const exprpfx::StageTrace trace = exprpfx::TraceTokenFile(file, bytes);
  EXPECT_EQ(bytes, PlainFile(file));
  ASSERT_EQ(trace.steps.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    const exprpfx::StageStep& step = trace.steps[i];
    EXPECT_EQ(step.token ? step.token->Text : "end", rows[i].token);
    EXPECT_EQ(Actions(step), rows[i].action);
    EXPECT_EQ(Joined(step.stack), rows[i].stack);
    EXPECT_EQ(Joined(step.output), rows[i].output);
  }
}

TEST(StageTrace, FollowsTheStackOfWaitingSymbols) {
  ExpectSteps("2 SIN\r\n2 (\r\n1 X\r\n2 )\r\n2 +\r\n0 2\r\n2 *\r\n2 PI\r\n",
              {
                  {"SIN", "push", "SIN", ""},
                  {"(", "push", "SIN (", ""},
                  {"X", "output", "SIN (", "X"},
                  {")", "discard ( )", "SIN", "X"},
                  {"+", "pop SIN, push", "+", "X SIN"},
                  {"2", "output", "+", "X SIN 2"},
                  {"*", "push", "+ *", "X SIN 2"},
                  {"PI", "push", "+ * PI", "X SIN 2"},
                  {"end", "pop PI, pop *, pop +", "", "X SIN 2 PI * +"},
              });
}

TEST(StageTrace, ShowsAnUnmatchedCloseAndAnUnknownOperation) {
  ExpectSteps("0 1\r\n2 +\r\n0 2\r\n2 )\r\n2 FOO\r\n2 ^\r\n0 3\r\n",
              {
                  {"1", "output", "", "1"},
                  {"+", "push", "+", "1"},
                  {"2", "output", "+", "1 2"},
                  {")", "pop +, discard )", "", "1 2 +"},
                  {"FOO", "push", "FOO", "1 2 +"},  // no symbol: the functions' priority
                  {"^", "pop FOO, push", "^", "1 2 + FOO"},
                  {"3", "output", "^", "1 2 + FOO 3"},
                  {"end", "pop ^", "", "1 2 + FOO 3 ^"},
              });
}

TEST(StageTrace, TellsThePushAFullStackDrops) {
  std::string file;
  for (int i = 0; i < 101; ++i) file += "2 (\r\n";
  std::string bytes;
  const exprpfx::StageTrace trace = exprpfx::TraceTokenFile(file, bytes);
  EXPECT_EQ(bytes, PlainFile(file));
  ASSERT_EQ(trace.steps.size(), 102u);
  EXPECT_EQ(Actions(trace.steps[99]), "push");
  EXPECT_EQ(trace.steps[99].stack.size(), 100u);
  EXPECT_EQ(Actions(trace.steps[100]), "drop: stack full");
  EXPECT_EQ(trace.steps[100].stack.size(), 100u);
  EXPECT_EQ(trace.steps.back().output.size(), 100u);
}

}  // namespace
