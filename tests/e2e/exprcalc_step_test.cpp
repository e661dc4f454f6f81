// exprcalc --step: headless, every step's screen against golden dumps (one expression each, from
// its first step to its last); the prompt's Enter and end word; the usage errors; and in an 80x24
// pseudo-terminal the whole view with the token being read in reverse video.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/headless.h"
#include "harness/pty.h"

namespace {

// Checks exprcalc --step in two ways. A headless run gets all its keys in advance as one string
// and is judged by its dumps, error text and exit code; a pseudo-terminal run sends keys, waits
// for the screen and reads single cells, which shows colours and bold. Tables of cases start a new
// process for each row, so no state passes between them. Headless, the right arrow is a zero byte
// and "M", so the string needs its length of 2 given: without it the literal would end at the
// zero.
std::string Rights(int count) {
  return e2e::RepeatedKeys(std::string("\0M", 2), count);
}

std::string Golden(const std::string& name) {
  return e2e::ReadFileBytes(std::string(E2E_GOLDEN_DIR) + "/step/" + name);
}

TEST(ExprcalcStep, EveryStepsScreenIsTheGoldenOne) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string keys;  // Esc follows
    const char* golden;
  };
  // The key counts lead from the first step to the last. 1+2*3 has 6 conversion steps, and the
  // count fits one evaluation step for each of the 5 items of its Polish form: 11 screens, so 10
  // moves. The parentheses add two tokens and so two moves. A refused expression gets only the
  // Esc. The "--" keeps a leading minus from being taken for an option.
  const Case cases[] = {
      {"priorities", {"--step", "1+2*3"}, Rights(10), "priorities.out"},
      {"parentheses", {"--step", "(1+2)*3"}, Rights(12), "parentheses.out"},
      {"a unary minus before a power", {"--step", "--", "-2^2"}, Rights(8), "minus_power.out"},
      {"powers group to the left", {"--step", "2^3^2"}, Rights(10), "powers.out"},
      {"a unary minus before a function, X asked and left empty",
       {"--step", "--", "-SIN(X)"},
       "\n" + Rights(8),
       "minus_sin.out"},
      {"a function with X given", {"--step", "SIN(X)*2", "X=0.5"}, Rights(10), "sin_x.out"},
      {"a refused expression", {"--step", "2+*3"}, "", "refused.out"},
      {"a division by zero", {"--step", "1/0"}, Rights(6), "division_by_zero.out"},
      {"priorities in English",
       {"--step", "--lang", "en", "1+2*3"},
       Rights(10),
       "en_priorities.out"},
      {"parentheses in English",
       {"--lang=en", "--step", "(1+2)*3"},
       Rights(12),
       "en_parentheses.out"},
      {"a refused expression in English", {"--step", "--lang", "en", "2+*3"}, "", "en_refused.out"},
      {"a division by zero in English",
       {"--step", "--lang", "en", "1/0"},
       Rights(6),
       "en_division_by_zero.out"},
      {"Hungarian asked for by name",
       {"--lang", "hu", "--step", "1+2*3"},
       Rights(10),
       "priorities.out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    const e2e::HeadlessRun run =
        e2e::RunHeadless(EXPRCALC_BIN, c.keys + "\x1b", c.args, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, Golden(c.golden));
    // The directory is new for each case, so any name in it would come from this run.
    EXPECT_TRUE(dir.Names().empty()) << "the stepper writes no file";
  }
}

// The 6-byte string holds a zero byte and "O" (to the last step), Tab (to the evaluation), the
// zero byte and "O" again, and Enter; its length is given because of the zeros. The literal is
// split after \x1b because the "2" would otherwise be read as another hex digit. The prompt adds
// no dump of its own, so the evaluation's last step is dumps[4].
TEST(ExprcalcStep, EnterAsksForANewExpressionAndTheEndWordEndsThePrompt) {
  // Enter in the stepper; at the prompt Esc clears "9+", then 2*3 is stepped to its end; Enter
  // again, and the end word.
  const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN,
                                                "\r9+\x1b"
                                                "2*3\n" +
                                                    std::string("\0O\x09\0O\r", 6) + "vege\n",
                                                {"--step", "1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 6u) << "1, then 2*3 at its first step, the conversion's last, the "
                                     "evaluation's first and last, and the cleared screen";
  EXPECT_NE(run.dumps[1].find("│2*3 "), std::string::npos);
  const std::vector<std::string> rows = e2e::DumpRows(run.dumps[4]);
  EXPECT_EQ(rows[2], "│2.00 3.00 *" + std::string(67, ' ') + "│");
  EXPECT_NE(rows[6].find("││eredmény:= 6.0000000000E+00 "), std::string::npos) << rows[6];
  EXPECT_EQ(run.dumps[5], std::string(24, '\n'));
}

TEST(ExprcalcStep, ParametersAreAskedAsInTheDialogueUnlessGiven) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    const char* polish;  // the evaluation's line
  };
  // In the first case "zz" is refused for B and the question comes again, so 3 goes to B and 4 to
  // X. In the second "b=3" sets B in spite of its small letter, and the empty line answers X. A
  // and B appear as values, X by its name.
  const Case cases[] = {
      {"asked", {"--step", "A*B+X"}, "2\nzz\n3\n4\n", "2.00 3.00 * X +"},
      {"one given, one asked", {"--step", "A*B+X", "b=3"}, "2\n\n", "2.00 3.00 * X +"},
      {"all given", {"--step", "A*B+X", "A=2", "B=3", "X=4"}, "", "2.00 3.00 * X +"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Tab goes to the evaluation, whose first screen is the second dump; Esc then ends the run.
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, c.input + "\x09\x1b", c.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_GE(run.dumps.size(), 2u);
    // Items are one blank apart, so the first two blanks together mark the end of the line's text.
    const std::string row = e2e::DumpRows(run.dumps[1])[2];
    EXPECT_EQ(row.substr(0, row.find("  ")), "│" + std::string(c.polish));
  }
}

TEST(ExprcalcStep, ACommandLineTheStepperCannotTakeIsAUsageError) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--step", "1", "2"}, "exprcalc: --step takes one expression (a second one: '2')\n"},
      {{"--step", "-e", "1"}, "exprcalc: --step and '--expression' exclude each other\n"},
      {{"--step", "A=x"}, "exprcalc: the value of A, 'x', is not constant: it names X\n"},
      {{"--step", "1\x01"}, "exprcalc: the expression has a control character\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, "", c.args);
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string(c.message) + "Try 'exprcalc --help' for more.\n");
  }
}

TEST(ExprcalcStepPty, TheWholeViewFitsAnEightyByTwentyFourTerminal) {
  e2e::TempDir dir;
  e2e::PtySession session(EXPRCALC_BIN, {"--step", "1+2*3"}, dir.path(), 80, 24);
  ASSERT_TRUE(session.WaitForText("Esc:kil", e2e::kWaitMs, 24));
  // A terminal sends the right arrow as an escape sequence, not as the two bytes of a headless
  // run; two of them lead from step 1 to step 3.
  session.Send("\x1b[C\x1b[C");
  ASSERT_TRUE(session.WaitForText("3/6.", e2e::kWaitMs, 23));
  ASSERT_TRUE(session.WaitForKeyWait());
  EXPECT_EQ(session.RowText(1).rfind("┌─ Kifejezés ─", 0), 0u) << session.RowText(1);
  EXPECT_EQ(session.RowText(2), "│1+2*3" + std::string(73, ' ') + "│");
  EXPECT_EQ(session.RowText(22).rfind("└", 0), 0u) << session.RowText(22);
  // "2" being read in reverse video, "1" and "+" read before it in dark grey.
  EXPECT_TRUE(session.Cell(4, 2).reverse || session.Cell(4, 2).bg == 7);
  EXPECT_EQ(session.Cell(2, 2).fg, 8);
  // Column 6 holds the "3", not yet read at this step, so it keeps the normal colour.
  EXPECT_EQ(session.Cell(6, 2).fg, 7);
  EXPECT_EQ(session.Cursor().second, 24) << "the cursor stays in the 24 rows shown";
  session.Send("\x1b");
  EXPECT_EQ(session.WaitExit(), 0);
  EXPECT_TRUE(session.ModesAsAtStart());
}

TEST(ExprcalcStepPty, WithoutColoursTheTokenBeingReadIsBold) {
  e2e::TempDir dir;
  e2e::PtyOptions options;
  options.args = {"--step", "1+2*3"};
  options.workDir = dir.path();
  options.rows = 24;
  options.environment = {{"NO_COLOR", "1"}};
  e2e::PtySession session(EXPRCALC_BIN, options);
  ASSERT_TRUE(session.WaitForText("1/6.", e2e::kWaitMs, 23));
  ASSERT_TRUE(session.WaitForKeyWait());
  EXPECT_TRUE(session.Cell(2, 2).bold);
  EXPECT_FALSE(session.Cell(2, 2).reverse);
  // The "+" after the token must stay plain, or bold would not tell which token is being read.
  EXPECT_FALSE(session.Cell(3, 2).bold);
  session.Send("\x1b");
  EXPECT_EQ(session.WaitExit(), 0);
}

}  // namespace
