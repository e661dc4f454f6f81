// exprcalc's batch mode through the real binary: what goes to standard output, every error path
// with its exit code and its line on standard error, and the work files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "harness/headless.h"

namespace {

// Runs the exprcalc binary as a child process and compares its output streams, exit status and
// work files with exact expected text. Most tests go through RunBatch, with a temporary directory
// that the test inspects afterwards. Tests that need their own descriptors (a full device, a
// broken pipe, a conversation, two streams on one pipe) fork by hand, wire the pipes with dup2 and
// hand over to e2e::ExecChild. There the order of closing matters: a reader sees end of file only
// once every copy of the write end is closed, so the parent closes its copies before it waits.
std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// The directory belongs to the caller, so one test can run the binary several times in it and then
// look at the files. No environment is passed here, so the rows that expect Hungarian messages ask
// for them with --lang hu.
e2e::HeadlessRun RunBatch(const std::vector<std::string>& args, const e2e::TempDir& dir,
                          const std::string& input = "") {
  return e2e::RunHeadless(EXPRCALC_BIN, input, args, dir.path());
}

// An exit code of 0 goes with an empty standard error, so a warning beside a correct value would
// fail the row too.
TEST(CalculatorBatch, ValuesGoToStandardOutputInTheSeventeenCharacterForm) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    // Compared byte for byte. The first column holds a minus sign or a blank, which keeps a value
    // at 17 characters: sign, digit, point, ten decimals and a four-character exponent.
    std::string out;
  };
  // Names match in either letter case, in the expression as in the assignments: alpha*b with
  // ALPHA=2 and b=-1.5 gives -3. With -p two lines come before the value: in the Polish form the
  // parameter A already stands as its value 2.00 while X keeps its name, and 2*(3+1) then gives 8.
  const Row rows[] = {
      {"a sum", {"-e", "2+3"}, " 5.0000000000E+00\n"},
      {"blanks removed as the dialogue removes them", {"-e", " 2 + 3 "}, " 5.0000000000E+00\n"},
      {"a negative value", {"-e", "-2*4"}, "-8.0000000000E+00\n"},
      {"parameters in any letter case",
       {"-e", "alpha*b", "ALPHA=2", "b=-1.5"},
       "-3.0000000000E+00\n"},
      {"X and Y at a point", {"-e", "x*10+y", "X=1", "y=2"}, " 1.2000000000E+01\n"},
      {"only Y at a point", {"-e", "y+1", "Y=2"}, " 3.0000000000E+00\n"},
      {"options after the operands", {"A=4", "-e", "sqrt(a)"}, " 2.0000000000E+00\n"},
      {"the long option with its value attached", {"--expression=pi"}, " 3.1415926536E+00\n"},
      {"the token line and the Polish form",
       {"-p", "-e", "a*(x+1)", "A=2", "X=3"},
       "A * ( X +  1.00 )\n 2.00 X  1.00 + *\n 8.0000000000E+00\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    e2e::TempDir dir;
    const e2e::HeadlessRun run = RunBatch(row.args, dir);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, "");
    // A value at a point is no tabulation, so it must not leave the interval's work file behind.
    EXPECT_FALSE(dir.Exists("munka1.tmp"));
  }
}

// Every error path: its exit code, its first line on standard error, nothing on standard output,
// and no work file. Usage errors add the usage after their line.
TEST(CalculatorBatch, EveryErrorHasItsExitCodeAndOneLine) {
  // firstLine has no line end and leaves out the help hint; the loop adds both where they belong.
  struct Row {
    const char* name;
    std::vector<std::string> args;
    // 64 is a usage error, 3 an expression the checker refuses, 4 a fault during evaluation and 1
    // a work file that cannot be written.
    int exitCode;
    std::string firstLine;
  };
  // One character over the limit of 126. It is made of digits alone, so its length is what gets it
  // refused.
  const std::string longText(127, '1');
  // The number in parentheses after a checker message is the checker's code. The width row has its
  // bounds in order, so what is refused is the difference, 1.5e38 - (-1e38) = 2.5e38. The
  // tabulation faults are reported at the first point that fails: ln(x) from -1 already at x = -1,
  // and 1/(x-y) at the grid's first corner, where 0-0 is the divisor.
  const Row rows[] = {
      {"checker error",
       {"--lang", "hu", "-e", "sin("},
       3,
       "exprcalc: sin(: Nincsnek párban a zárójelek! (12)"},
      {"checker error names the blank-free text",
       {"--lang", "hu", "-e", "1 +"},
       3,
       "exprcalc: 1+: Operátorra nem végzôdhet egy kifejezés! (13)"},
      {"a code-page character the checker refuses",
       {"--lang", "hu", "-e", "é"},
       3,
       "exprcalc: é: Nem megengedett jel van a kifejezésben! (1)"},
      {"an empty expression",
       {"--lang", "hu", "-e", ""},
       3,
       "exprcalc: : Ez egy üres kifejezés! (0)"},
      {"letters with double acute are taken as the dialogue takes them",
       {"--lang", "hu", "-e", "ő+ű*Ő-Ű"},
       3,
       "exprcalc: ô+û*Ö-Ü: Nem megengedett jel van a kifejezésben! (1)"},
      {"more than 126 characters",
       {"-e", longText},
       64,
       "exprcalc: the expression has 127 characters; the calculator takes at most 126"},
      {"a control character",
       {"-e", "1\t+2"},
       64,
       "exprcalc: the expression has a control character"},
      {"a character the code page lacks",
       {"-e", "1+€"},
       64,
       "exprcalc: the expression has a character the calculator cannot take"},
      {"invalid UTF-8",
       {"-e", "1+\xff"},
       64,
       "exprcalc: the expression is not valid UTF-8: a byte that starts no character at byte 3"},
      {"a parameter without its value",
       {"-e", "a+b", "A=1"},
       64,
       "exprcalc: the parameter B needs a value (B=VALUE)"},
      {"a malformed value",
       {"-e", "a", "A=1,5"},
       64,
       "exprcalc: the value of A, '1,5', is neither a number nor an expression the calculator "
       "takes: The expression has a forbidden sign! (1)"},
      {"an empty value", {"-e", "a", "A="}, 64, "exprcalc: the value of A, '', is empty"},
      {"a name the expression lacks",
       {"-e", "a", "A=1", "B=2"},
       64,
       "exprcalc: B is not a name in the expression"},
      {"a name given twice", {"-e", "a", "A=1", "a=2"}, 64, "exprcalc: A is given twice"},
      {"an operand that is no assignment",
       {"-e", "1", "foo"},
       64,
       "exprcalc: unexpected argument 'foo' (parameter values are NAME=VALUE, NAME in letters)"},
      {"X without a value",
       {"-e", "sin(x)"},
       64,
       "exprcalc: X needs a value (X=VALUE), or --interval for a tabulation"},
      {"Y without a value",
       {"-e", "x+y", "X=1"},
       64,
       "exprcalc: Y needs a value (Y=VALUE), or --grid for a tabulation"},
      {"an interval of a constant",
       {"-e", "1", "--interval", "0", "1", "5"},
       64,
       "exprcalc: --interval needs X or Y in the expression"},
      {"an interval of two variables",
       {"-e", "x*y", "--interval", "0", "1", "5"},
       64,
       "exprcalc: the expression has X and Y: use --grid, or give X=VALUE Y=VALUE"},
      {"a grid of one variable",
       {"-e", "x", "--grid", "0", "1", "2", "0", "1", "2"},
       64,
       "exprcalc: the expression has only one of X and Y: use --interval"},
      {"a value and an interval",
       {"-e", "x", "X=1", "--interval", "0", "1", "5"},
       64,
       "exprcalc: X=VALUE and --interval exclude each other"},
      {"start not below end",
       {"-e", "x", "--interval", "1", "1", "5"},
       64,
       "exprcalc: --interval: START must be below END, and their difference within the largest "
       "number"},
      {"a width beyond the largest number",
       {"-e", "x", "--interval", "-1e38", "1.5e38", "5"},
       64,
       "exprcalc: --interval: START must be below END, and their difference within the largest "
       "number"},
      {"a bound that is no number",
       {"-e", "x", "--interval", "0", "one", "5"},
       64,
       "exprcalc: --interval: END 'one' is not constant: it names the parameter ONE"},
      {"one point",
       {"-e", "x", "--interval", "0", "1", "1"},
       64,
       "exprcalc: --interval: POINTS '1' must be a whole number from 2 to 800"},
      {"801 points",
       {"-e", "x", "--interval", "0", "1", "801"},
       64,
       "exprcalc: --interval: POINTS '801' must be a whole number from 2 to 800"},
      {"31 grid points along Y",
       {"-e", "x*y", "--grid", "0", "1", "30", "0", "1", "31"},
       64,
       "exprcalc: --grid: YPOINTS '31' must be a whole number from 2 to 30"},
      {"grid Y start above its end",
       {"-e", "x*y", "--grid", "0", "1", "3", "2", "1", "3"},
       64,
       "exprcalc: --grid: YSTART must be below YEND, and their difference within the largest "
       "number"},
      {"both tabulations",
       {"-e", "x", "--interval", "0", "1", "2", "--grid", "0", "1", "2", "0", "1", "2"},
       64,
       "exprcalc: --interval and --grid exclude each other"},
      {"an option without -e",
       {"--interval", "0", "1", "5"},
       64,
       "exprcalc: option '--interval' needs -e EXPR"},
      {"an operand without -e", {"A=1"}, 64, "exprcalc: argument 'A=1' needs -e EXPR"},
      {"--output without a tabulation",
       {"-e", "1", "--output", "f"},
       64,
       "exprcalc: option '--output' needs --interval or --grid"},
      {"--output and --no-workfile",
       {"-e", "x", "--interval", "0", "1", "2", "--output", "f", "--no-workfile"},
       64,
       "exprcalc: --no-workfile and --output exclude each other"},
      {"an option missing its arguments",
       {"-e", "x", "--interval", "0", "1"},
       64,
       "exprcalc: option '--interval' needs START END POINTS"},
      {"an evaluation fault",
       {"--lang", "hu", "-e", "1/0"},
       4,
       "exprcalc: 1/0: Nullával való osztás!"},
      {"a fault at a tabulated point",
       {"-e", "ln(x)", "--interval", "-1", "1", "3"},
       4,
       "exprcalc: ln(x): at x = -1.0000000000E+00: Log of a number not positive!"},
      {"a fault at a grid point",
       {"-e", "1/(x-y)", "--grid", "0", "1", "2", "0", "1", "2"},
       4,
       "exprcalc: 1/(x-y): at x = 0.0000000000E+00, y = 0.0000000000E+00: Division by zero!"},
      {"a work file that cannot be written",
       {"-e", "x", "--interval", "0", "1", "2", "--output", "missing/dir/f"},
       1,
       "exprcalc: cannot write missing/dir/f: No such file or directory"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    e2e::TempDir dir;
    const e2e::HeadlessRun run = RunBatch(row.args, dir);
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_EQ(FirstLine(run.err), row.firstLine);
    const bool usage = row.exitCode == 64;
    // The whole text is compared as well as the first line, so a second message would be caught.
    // The help hint belongs to exit code 64 alone.
    EXPECT_EQ(run.err,
              row.firstLine + "\n" + (usage ? "Try 'exprcalc --help' for more.\n" : std::string()));
    EXPECT_EQ(run.out, "");
    // An interval writes munka1.tmp and a grid munka2.tmp by default, so both names are checked
    // whichever the row uses. This covers the rows that fault in the middle of a tabulation.
    EXPECT_FALSE(dir.Exists("munka1.tmp"));
    EXPECT_FALSE(dir.Exists("munka2.tmp"));
  }
}

// Three points from 0 to 1 are (1-0)/(3-1) = 0.5 apart, and both ends are included. With A=2 the
// middle point gives 2*0.5+1 = 2.
TEST(CalculatorBatch, AnIntervalWritesTheWorkFileAndPrintsItsNumbers) {
  e2e::TempDir dir;
  const e2e::HeadlessRun run = RunBatch({"-e", "a*x+1", "A=2", "--interval", "0", "1", "3"}, dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Standard output has one point per line, x and the value parted by a tab, with a bare LF at the
  // end.
  EXPECT_EQ(run.out,
            " 0.0000000000E+00\t 1.0000000000E+00\n"
            " 5.0000000000E-01\t 2.0000000000E+00\n"
            " 1.0000000000E+00\t 3.0000000000E+00\n");
  // The work file starts with the number of points, then gives x and the value on lines of their
  // own, ended by CR LF. The numbers are the same text as on standard output.
  EXPECT_EQ(dir.Read("munka1.tmp"),
            "3\r\n 0.0000000000E+00\r\n 1.0000000000E+00\r\n 5.0000000000E-01\r\n"
            " 2.0000000000E+00\r\n 1.0000000000E+00\r\n 3.0000000000E+00\r\n");
}

// X runs fastest: the points come as (0,1), (1,1), (0,2), (1,2), with the products 0, 1, 0, 2.
TEST(CalculatorBatch, AGridPrintsXYAndZAndWritesOnlyTheValues) {
  e2e::TempDir dir;
  const e2e::HeadlessRun run = RunBatch({"-e", "x*y", "--grid", "0", "1", "2", "1", "2", "2"}, dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            " 0.0000000000E+00\t 1.0000000000E+00\t 0.0000000000E+00\n"
            " 1.0000000000E+00\t 1.0000000000E+00\t 1.0000000000E+00\n"
            " 0.0000000000E+00\t 2.0000000000E+00\t 0.0000000000E+00\n"
            " 1.0000000000E+00\t 2.0000000000E+00\t 2.0000000000E+00\n");
  // The file holds the two point counts and then the values in the printed order. The coordinates
  // appear on standard output but not here.
  EXPECT_EQ(dir.Read("munka2.tmp"),
            "2\r\n2\r\n 0.0000000000E+00\r\n 1.0000000000E+00\r\n 0.0000000000E+00\r\n"
            " 2.0000000000E+00\r\n");
}

// Both runs share one directory with an old munka1.tmp in it, so its unchanged content shows that
// neither option touches the default file.
TEST(CalculatorBatch, OutputAndNoWorkfileChooseWhereTheBytesGo) {
  e2e::TempDir dir;
  dir.Write("munka1.tmp", "old");
  const e2e::HeadlessRun none =
      RunBatch({"-e", "x", "--interval", "0", "1", "2", "--no-workfile"}, dir);
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.out,
            " 0.0000000000E+00\t 0.0000000000E+00\n 1.0000000000E+00\t 1.0000000000E+00\n");
  // --no-workfile still prints the points; it drops just the file.
  EXPECT_EQ(dir.Read("munka1.tmp"), "old");

  const e2e::HeadlessRun other =
      RunBatch({"-e", "x", "--interval", "0", "1", "2", "--output", "points.tmp"}, dir);
  EXPECT_EQ(other.exitCode, 0);
  EXPECT_EQ(dir.Read("munka1.tmp"), "old");
  // --output changes the name, not the format: the count and the CR LF lines are those of the
  // default file.
  EXPECT_EQ(dir.Read("points.tmp"),
            "2\r\n 0.0000000000E+00\r\n 0.0000000000E+00\r\n 1.0000000000E+00\r\n"
            " 1.0000000000E+00\r\n");
}

// The points are -1, 0 and 1, so the first has a value and the second divides by zero. Neither
// stream of results may show that first value: standard output stays empty and the old file is
// kept whole.
TEST(CalculatorBatch, AFaultedTabulationLeavesTheOldWorkFile) {
  e2e::TempDir dir;
  dir.Write("munka1.tmp", "old");
  const e2e::HeadlessRun run = RunBatch({"-e", "1/x", "--interval", "-1", "1", "3"}, dir);
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir.Read("munka1.tmp"), "old");
}

TEST(CalculatorBatch, LinesOfStandardInputGoOnAfterAFailureAndEndWithTheFirstOnesCode) {
  e2e::TempDir dir;
  // The expression "-" takes the expressions from standard input, one per line. The first two
  // lines succeed, ln(0) faults with 4 and sin( is refused with 3; the run ends with 4, the code
  // of the earlier failure.
  const e2e::HeadlessRun run =
      RunBatch({"--lang", "hu", "-e", "-"}, dir, "1+1\n2*pi\nln(0)\nsin(\n");
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(run.out, " 2.0000000000E+00\n 6.2831853072E+00\n");
  EXPECT_EQ(run.err,
            "exprcalc: ln(0): Nem pozitív szám logaritmusa!\n"
            "exprcalc: sin(: Nincsnek párban a zárójelek! (12)\n");
}

// A line of standard input is kept only as far as the check needs it: a longer one is refused
// with its whole count of characters (CR LF or LF ending it), whatever follows the first 126,
// and a run of bytes too long for 126 characters is not UTF-8; the lines after it go on.
TEST(CalculatorBatch, ALongLineOfStandardInputIsRefusedByItsLengthAndTheRunGoesOn) {
  // message is just the start of the expected line, as the check looks at a prefix.
  struct Row {
    std::string line;
    std::string message;
  };
  const std::string blanks(126, ' ');
  // The std::string constructor repeats a single char, while "é" is two bytes in UTF-8, so whole
  // sequences are appended instead.
  const auto repeat = [](std::string_view text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
  };
  // Characters are counted, not bytes: 127 times "é" is 254 bytes but 127 characters, and the
  // mixed row has 100+26+1 = 127. The CR of the first row is not counted. A bad byte decides the
  // message when it comes early, as in "1+\xFF"; after 2+125 = 127 good characters it merely adds
  // one to the count, giving 128. In the last row each \xE2 opens a three-byte character, and just
  // the final one is completed.
  const Row rows[] = {
      {std::string(2000000, '1') + "\r", "the expression has 2000000 characters"},
      {repeat("é", 127), "the expression has 127 characters"},
      {repeat("1ő", 50) + repeat("é", 26) + "x", "the expression has 127 characters"},
      {"2+" + std::string(125, '3') + "\xFF", "the expression has 128 characters"},
      {std::string(127, ' '), "the expression has 127 characters"},
      {"1" + std::string(1000, '\x80'), "the expression is not valid UTF-8"},
      {"1+\xFF" + std::string(300, '2'), "the expression is not valid UTF-8"},
      {std::string(42, '\xE2') + "\x82\xAC" + std::string(400, '1'),
       "the expression is not valid UTF-8"},
  };
  for (const Row& row : rows) {
    // The message names the row because the line itself can be two million characters long.
    SCOPED_TRACE(row.message);
    e2e::TempDir dir;
    // The good line "2" follows the refused one. Its value on standard output proves that the rest
    // of the long line was not taken for a new expression, while the exit code stays that of the
    // refusal.
    const e2e::HeadlessRun run =
        e2e::RunHeadless(EXPRCALC_BIN, row.line + "\n2\n", {"-e", "-"}, dir.path());
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.out, " 2.0000000000E+00\n");
    EXPECT_EQ(run.err.rfind("exprcalc: " + row.message, 0), 0u) << run.err.substr(0, 200);
  }
  // Length is checked before blanks are removed: without its 126 blanks this line would be the
  // valid expression "2".
  e2e::TempDir dir;
  const e2e::HeadlessRun run =
      e2e::RunHeadless(EXPRCALC_BIN, blanks + "2\n", {"-e", "-"}, dir.path());
  EXPECT_EQ(run.exitCode, 64) << "126 blanks and a digit are 127 characters";
}

TEST(CalculatorBatch, LinesOfStandardInputShareTheAssignmentsAndStopAtTheEndWord) {
  e2e::TempDir dir;
  // A=2 serves every line, and the line "3" may leave it unused, though a single -e expression
  // refuses a name it lacks. The line " b" fails for want of a value. "v e g e" without its blanks
  // is the end word, so the 4 after it is never evaluated.
  const e2e::HeadlessRun run = RunBatch({"-e", "-", "A=2"}, dir, "a+1\r\n3\n b\nv e g e\n4\n");
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_EQ(run.out, " 3.0000000000E+00\n 3.0000000000E+00\n");
  // A usage error in a line of input comes without the help hint that follows one in the
  // arguments.
  EXPECT_EQ(run.err, "exprcalc: the parameter B needs a value (B=VALUE)\n");
}

// A child whose standard output is `fd`, with `input` on its standard input; its wait status.
int RunWithOutput(const std::vector<std::string>& args, int fd, const std::string& input) {
  int in[2];
  EXPECT_EQ(pipe(in), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    // dup2 leaves the original descriptors open, so they are closed afterwards. If the child kept
    // in[1], it would hold a writer of its own standard input and never see its end.
    dup2(in[0], 0);
    dup2(fd, 1);
    close(in[0]);
    close(in[1]);
    e2e::ExecChild(EXPRCALC_BIN, args, "");
  }
  close(in[0]);
  (void)!write(in[1], input.data(), input.size());
  // This gives the child its end of input and has to come before waitpid; otherwise the child
  // would wait for more lines and the parent for the child. The input is written in one go before
  // the wait, which suits the few bytes the callers pass.
  close(in[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  // The raw wait status is returned because callers differ: some want the exit code, one the
  // signal that ended the child.
  return status;
}

// One expression's value, and the lines of standard input gathered before they are written.
TEST(CalculatorBatch, AFailedWriteToStandardOutputIsTheRunTimeError) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
  };
  // The first case writes a single value, the second gathers several lines; the failure must be
  // noticed on both paths.
  const Case cases[] = {{{"-e", "2+3"}, ""}, {{"-e", "-"}, "1\n2\n3\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    // Linux opens /dev/full for writing without complaint and fails each write with "no space
    // left", so the error first shows when output is written.
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    const int status = RunWithOutput(c.args, full, c.input);
    close(full);
    // 2 sets this apart from 1, the code for a work file that cannot be written.
    EXPECT_EQ(e2e::ExitStatusOf(status), 2);
  }
}

// Reads from `fd` until `text` has a line end more than it had, or `seconds` have passed without
// one; the text up to and including that line end, or what came when the time ran out.
std::string ReadLineWithin(int fd, std::string& text, int seconds) {
  // A fixed deadline on the steady clock bounds the whole call. Input that trickles in does not
  // start the time again, and a change of the system clock has no effect.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // text may already hold a full line left by an earlier read; then the loop is skipped and
  // nothing is polled.
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Checked before poll, for which a negative timeout means waiting without limit.
    if (left.count() <= 0) break;
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    char bytes[256];
    const ssize_t got = read(fd, bytes, sizeof bytes);
    // 0 is the end of the stream and a negative result an error; in both cases no line end can
    // follow.
    if (got <= 0) break;
    text.append(bytes, static_cast<std::size_t>(got));
  }
  const std::size_t end = text.find('\n');
  std::string line = text.substr(0, end == std::string::npos ? text.size() : end + 1);
  // Bytes after the line end stay in text for the next call, so a caller needs a separate text for
  // each descriptor.
  text.erase(0, line.size());
  return line;
}

// A co-process: the caller writes one line and waits for its answer before it writes the next.
// Each answer, a value on standard output or a message on standard error, comes while the input
// stays open: the gathered output is written before the read that would wait.
TEST(CalculatorBatch, ACoProcessGetsEachAnswerBeforeItWritesTheNextLine) {
  int in[2], out[2], err[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // All six originals go once the copies are in place. An inherited in[1] would keep the child's
    // own input open after the parent closes its end.
    for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    e2e::ExecChild(EXPRCALC_BIN, {"--lang", "en", "-e", "-"}, "");
  }
  // The parent keeps in[1] for writing and out[0] and err[0] for reading. With the other ends
  // closed, a child that dies shows up as end of file on the reads.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  struct Exchange {
    std::string line;
    std::string answer;
    // Selects the stream on which the answer is awaited.
    bool onError;
  };
  const Exchange exchanges[] = {
      {"1+2\n", " 3.0000000000E+00\n", false},
      {"2+*3\n", "exprcalc: 2+*3: An operator out of place! (5)\n", true},
      {"sqrt(16)\n", " 4.0000000000E+00\n", false},
      {"x\n", "exprcalc: X needs a value (X=VALUE), or --interval for a tabulation\n", true},
      {"2^10\n", " 1.0240000000E+03\n", false},
  };
  // What has been read beyond a line is kept per stream, so that values and messages do not mix.
  std::string outText, errText;
  for (const Exchange& exchange : exchanges) {
    SCOPED_TRACE(exchange.line);
    ASSERT_EQ(write(in[1], exchange.line.data(), exchange.line.size()),
              static_cast<ssize_t>(exchange.line.size()));
    // An answer held back until the end of input would leave this call with an empty text after
    // ten seconds, so the test fails instead of hanging.
    EXPECT_EQ(ReadLineWithin(exchange.onError ? err[0] : out[0],
                             exchange.onError ? errText : outText, 10),
              exchange.answer);
  }
  // The child ends when its input does, so this must come before waitpid.
  close(in[1]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // "2+*3" failed first, with 3. The later "x" is a usage error, 64, and does not replace it.
  EXPECT_EQ(e2e::ExitStatusOf(status), 3);
  close(out[0]);
  close(err[0]);
}

// Standard output and standard error on one pipe keep the order of the input's lines, however
// much output is gathered between the messages (the input is a file: no read ever waits).
TEST(CalculatorBatch, ValuesAndMessagesOnOnePipeKeepTheInputsOrder) {
  e2e::TempDir dir;
  std::string input, expected;
  for (int i = 0; i < 3000; ++i) {
    if (i % 7 == 3) {
      input += "1/0\n";
      expected += "exprcalc: 1/0: Division by zero!\n";
    } else {
      input += "1+1\n";
      expected += " 2.0000000000E+00\n";
    }
  }
  dir.Write("lines.txt", input);
  int both[2];
  ASSERT_EQ(pipe(both), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int lines = open((dir.path() + "/lines.txt").c_str(), O_RDONLY);
    dup2(lines, 0);
    // Both streams share one write end, so the order of the bytes in the pipe is the order of the
    // child's writes.
    dup2(both[1], 1);
    dup2(both[1], 2);
    close(lines);
    close(both[0]);
    close(both[1]);
    e2e::ExecChild(EXPRCALC_BIN, {"--lang", "en", "-e", "-"}, "");
  }
  // The read loop below ends at end of file, which cannot come while the parent itself holds a
  // write end.
  close(both[1]);
  std::string combined;
  char bytes[4096];
  // The pipe is drained before waitpid, so the child cannot be stuck on a full pipe while the
  // parent waits for it.
  for (ssize_t got; (got = read(both[0], bytes, sizeof bytes)) > 0;)
    combined.append(bytes, static_cast<std::size_t>(got));
  close(both[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(e2e::ExitStatusOf(status), 4);
  EXPECT_EQ(combined, expected);
}

TEST(CalculatorBatch, AClosedPipeEndsTheRunBySigpipe) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  close(out[0]);  // nobody reads: the first write meets a closed pipe
  // The read end was closed before the fork, so the child inherits none and the pipe has no reader
  // at all.
  const int status = RunWithOutput({"-e", "-"}, out[1], "1\n2\n3\n");
  close(out[1]);
  // The signal number has a meaning only if a signal ended the child, hence the ASSERT first. A
  // closed pipe is thus told apart from a full device, which ends in exit code 2.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
}

}  // namespace
