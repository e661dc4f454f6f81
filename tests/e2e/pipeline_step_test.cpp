// exprpfx --step: the stage's conversion of lexKif.txt step by step against golden dumps, by the
// stage's own rules (an unmatched ")" too), in Hungarian and in English; Tab and Enter do nothing,
// no pfKif.txt is written, and a missing token file is one line on standard error; in a
// pseudo-terminal the view takes a larger terminal's size and follows its resizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/headless.h"
#include "harness/pty.h"

namespace {

// The key is two bytes, a zero and then "M". The length 2 has to be given, since a string built
// from the bare literal would stop at the zero byte and be empty.
std::string Rights(int count) {
  return e2e::RepeatedKeys(std::string("\0M", 2), count);
}

std::string Golden(const std::string& name) {
  return e2e::ReadFileBytes(std::string(E2E_GOLDEN_DIR) + "/step/" + name);
}

TEST(ExprpfxStep, EveryStepsScreenIsTheGoldenOneAndNothingIsWritten) {
  struct Case {
    const char* name;
    const char* tokenFile;
    std::vector<std::string> args;
    std::string keys;  // Esc follows
    const char* golden;
  };
  // Eight tokens, so eight steps to the right lead from the first screen to the ninth and last,
  // the "1/9" of the pseudo-terminal test below.
  const char* const example = "2 SIN\r\n2 (\r\n1 X\r\n2 )\r\n2 +\r\n0 2\r\n2 *\r\n2 PI\r\n";
  const Case cases[] = {
      {"sin(x)+2*pi", example, {"--step"}, Rights(8), "stage_example.out"},
      {"a close without its open, Tab and Enter ignored",
       "0 1\r\n2 +\r\n0 2\r\n2 )\r\n2 *\r\n0 3\r\n",
       {"--step"},
       "\x09\r" + Rights(6),
       "stage_unmatched_close.out"},
      {"sin(x)+2*pi in English",
       example,
       {"--step", "--lang", "en"},
       Rights(8),
       "en_stage_example.out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    dir.Write("lexKif.txt", c.tokenFile);
    // The Esc added here ends the view in every case, so a row lists only the keys before it.
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRPFX_BIN, c.keys + "\x1b", c.args, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, Golden(c.golden));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"lexKif.txt"});
  }
}

// No case writes lexKif.txt, yet the two with a conflicting argument expect 64 and not 1: the
// arguments are judged before the token file is looked for.
TEST(ExprpfxStep, AMissingTokenFileOrAnotherOptionEndsBeforeTheScreen) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* err;
  };
  const Case cases[] = {
      {{"--step"}, 1, "exprpfx: cannot read lexKif.txt: No such file or directory\n"},
      {{"--step", "--trace"},
       64,
       "exprpfx: --step and '--trace' exclude each other\nTry 'exprpfx --help' for more.\n"},
      {{"--step", "in.txt"},
       64,
       "exprpfx: --step takes no file names (argument 'in.txt')\nTry 'exprpfx --help' for more.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    e2e::TempDir dir;
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRPFX_BIN, "", c.args, dir.path());
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

// The rows checked hang on the height: the step counter stands one row above the last and the
// lower box ends two above it, so 39 and 38 of 40 rows become 23 and 22 of 24.
TEST(ExprpfxStepPty, TheViewFollowsTheTerminalsSize) {
  e2e::TempDir dir;
  dir.Write("lexKif.txt", "2 SIN\r\n2 (\r\n1 X\r\n2 )\r\n2 +\r\n0 2\r\n2 *\r\n2 PI\r\n");
  e2e::PtySession session(EXPRPFX_BIN, {"--step"}, dir.path(), 120, 40);
  ASSERT_TRUE(session.WaitForText("1/9. lépés", e2e::kWaitMs, 39)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait());
  EXPECT_EQ(session.Cell(120, 1).text, "┐");
  EXPECT_EQ(session.Cell(1, 38).text, "└");
  EXPECT_NE(session.RowText(40).find("Esc:kilép"), std::string::npos) << session.ScreenText();

  // Here the right arrow is the terminal's escape sequence, not the two bytes of Rights. Moving to
  // step 2 first lets the wait after the resize tell a kept step from a view begun again at 1/9.
  session.Send("\x1b[C");
  ASSERT_TRUE(session.WaitForText("2/9. lépés", e2e::kWaitMs, 39)) << session.ScreenText();
  session.Resize(80, 24);
  ASSERT_TRUE(session.WaitForText("2/9. lépés", e2e::kWaitMs, 23)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait());
  EXPECT_EQ(session.Cell(80, 1).text, "┐");
  EXPECT_EQ(session.Cell(80, 4).text, "┘");
  // rfind with position 0 can match only at the start, so this asks that the row begin with the
  // corner.
  EXPECT_EQ(session.RowText(22).rfind("└", 0), 0u) << session.ScreenText();
  session.Send("\x1b");
  EXPECT_EQ(session.WaitExit(), 0);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"lexKif.txt"});
}

}  // namespace
