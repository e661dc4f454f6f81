// exprplot -e against exprcalc -e: the same values, messages and exit codes; the bounds as
// constant expressions in both programs; gaps; the work file; the usage errors of the new options.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "harness/headless.h"

namespace {

using Args = std::vector<std::string>;

// Standard input is empty and `dir` is the working directory, so the work files and exports named
// without a path land in the test's own temporary directory.
e2e::HeadlessRun RunIn(const std::string& binary, const e2e::TempDir& dir, const Args& args) {
  return e2e::RunHeadless(binary, "", args, dir.path());
}

// Standard error without the program's name at the start of each line.
std::string WithoutProgramName(const std::string& text, const std::string& name) {
  std::istringstream lines(text);
  std::string line, out;
  while (std::getline(lines, line)) {
    // rfind with position 0 matches only at the start of the line, so a name further on stays. The
    // 2 covers the colon and the space: "exprplot: sqrt(x): ..." becomes "sqrt(x): ...".
    if (line.rfind(name + ": ", 0) == 0) line = line.substr(name.size() + 2);
    // The hint line quotes the program's own name after "Try '", so it would differ between the
    // programs even when the messages agree.
    if (line.rfind("Try '", 0) == 0) continue;
    out += line + "\n";
  }
  return out;
}

// No value or exit code is written down here: the two programs are run on the same arguments and
// must agree, for refusals and missing values as well as for results. A change made to both alike
// passes this test.
TEST(ExprplotCompute, ValuesMessagesAndExitCodesAreExprcalcs) {
  struct Row {
    const char* name;
    Args expression;  // -e EXPR and NAME=VALUE words
    Args range;       // --interval ... or --grid ...
  };
  // Each row must give the same output on every run, since two separate runs are compared. That is
  // why random is multiplied by 0: its values differ, the product does not.
  const Row rows[] = {
      {"polynomial", {"-e", "x*x-2*x"}, {"--interval", "-1", "3", "41"}},
      {"sine over 2 pi", {"-e", "sin(x)"}, {"--interval", "0", "2*pi", "800"}},
      {"a parameter", {"-e", "a*exp(-x/5)", "A=-ee"}, {"--interval", "0", "20", "100"}},
      {"only y", {"-e", "y^2"}, {"--interval", "-2", "2", "9"}},
      {"random is a number", {"-e", "random*0"}, {"--interval", "0", "1", "3"}},
      {"grid", {"-e", "sin(x)*cos(y)"}, {"--grid", "-pi", "pi", "30", "-pi/2", "pi/2", "30"}},
      {"refused", {"-e", "1+"}, {"--interval", "0", "1", "5"}},
      {"refused in a grid", {"-e", "x*(y"}, {"--grid", "0", "1", "3", "0", "1", "3"}},
      {"refused, with a hint", {"-e", "1e6*x"}, {"--interval", "0", "1", "5"}},
      {"no point has a value", {"-e", "ln(x-5)"}, {"--interval", "0", "1", "10"}},
      {"no grid point has a value",
       {"-e", "sqrt(-1-x*x-y*y)"},
       {"--grid", "0", "1", "3", "0", "1", "3"}},
      {"a parameter without value", {"-e", "a*x"}, {"--interval", "0", "1", "5"}},
      {"interval of a grid function", {"-e", "x*y"}, {"--interval", "0", "1", "5"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    e2e::TempDir dir;
    Args plot = row.expression, calc = row.expression;
    plot.insert(plot.end(), row.range.begin(), row.range.end());
    calc.insert(calc.end(), row.range.begin(), row.range.end());
    // The last option is the only difference between the argument lists: --tsv makes exprplot
    // print its table instead of showing a screen, and --no-workfile keeps exprcalc from leaving a
    // work file.
    plot.push_back("--tsv");
    calc.push_back("--no-workfile");
    const e2e::HeadlessRun plotted = RunIn(EXPRPLOT_BIN, dir, plot);
    const e2e::HeadlessRun computed = RunIn(EXPRCALC_BIN, dir, calc);
    EXPECT_EQ(plotted.exitCode, computed.exitCode) << plotted.err;
    EXPECT_EQ(plotted.out, computed.out);
    EXPECT_EQ(WithoutProgramName(plotted.err, "exprplot"),
              WithoutProgramName(computed.err, "exprcalc"));
  }
}

// Points n have n - 1 steps between them: 99.9 / 999 and 79.9 / 799 are both 0.1. The shorter run
// can therefore serve as the reference for the start of the longer one.
TEST(ExprplotCompute, BeyondExprcalcsCountTheXValuesFollowTheSameSum) {
  e2e::TempDir dir;
  // 0.1 apart in both: the running sum's rounding, not k * 0.1.
  const e2e::HeadlessRun plotted =
      RunIn(EXPRPLOT_BIN, dir, {"-e", "x", "--interval", "0", "99.9", "1000", "--tsv"});
  const e2e::HeadlessRun computed =
      RunIn(EXPRCALC_BIN, dir, {"-e", "x", "--interval", "0", "79.9", "800", "--no-workfile"});
  ASSERT_EQ(plotted.exitCode, 0) << plotted.err;
  ASSERT_EQ(computed.exitCode, 0) << computed.err;
  // The whole output of the 800-point run must be a prefix of the longer output, which compares
  // the first 800 lines digit by digit.
  EXPECT_EQ(plotted.out.substr(0, computed.out.size()), computed.out);
  // One line for each point and no empty line, as x has a value everywhere.
  EXPECT_EQ(std::count(plotted.out.begin(), plotted.out.end(), '\n'), 1000);
}

// Only START varies. The accepted rows check the value it is given, the others the exact message,
// and each row goes through both programs.
TEST(ExprplotCompute, BoundsAreConstantExpressionsInBothPrograms) {
  struct Row {
    const char* start;
    const char* firstLine;  // "" for a refusal
    // The text between the program's name and the hint line, which are added when the expected
    // message is put together.
    const char* refusal;
  };
  const Row rows[] = {
      {"pi", " 3.1415926536E+00", ""},
      {"2*pi", " 6.2831853072E+00", ""},
      {"-pi/2", "-1.5707963268E+00", ""},
      {"ee", " 2.7182818285E+00", ""},
      {"-(1+2)", "-3.0000000000E+00", ""},
      {"1e3", " 1.0000000000E+03", ""},
      {"-2.5E-1", "-2.5000000000E-01", ""},
      {"x", "", "--interval: START 'x' is not constant: it names X"},
      {"a", "", "--interval: START 'a' is not constant: it names the parameter A"},
      {"1+", "",
       "--interval: START '1+' is neither a number nor an expression the calculator takes: "
       "No expression may end in an operator! (13)"},
      {"", "", "--interval: START '' is empty"},
      {"random", "",
       "--interval: START 'random' is not constant: RANDOM has a new value wherever it is "
       "written"},
      {"ln(0)", "", "--interval: START 'ln(0)' has no value: Log of a number not positive!"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.start);
    e2e::TempDir dir;
    // END lies above every accepted START, the largest being 1e3, and 2 is the smallest number of
    // points allowed, so nothing but START can cause a refusal.
    const Args interval = {"--interval", row.start, "10000", "2"};
    // 0*x has a value at any bound, so the expression cannot fail and the first column alone shows
    // what START became.
    Args plot = {"-e", "0*x"}, calc = {"-e", "0*x", "--no-workfile"};
    plot.insert(plot.end(), interval.begin(), interval.end());
    calc.insert(calc.end(), interval.begin(), interval.end());
    plot.push_back("--tsv");
    // Both elements of the braced list must have one type. Tuple deduction turns string literals
    // of any length into const char*, so the two tuples match.
    for (const auto& [binary, args, name] :
         {std::tuple{EXPRPLOT_BIN, plot, "exprplot"}, std::tuple{EXPRCALC_BIN, calc, "exprcalc"}}) {
      SCOPED_TRACE(name);
      const e2e::HeadlessRun run = RunIn(binary, dir, args);
      if (*row.firstLine != '\0') {
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The text before the first tab is the X value of the first point, which is START itself.
        // The blank in front of a positive number holds the place of the sign, so it belongs to
        // the expected text.
        EXPECT_EQ(run.out.substr(0, run.out.find('\t')), row.firstLine);
      } else {
        EXPECT_EQ(run.exitCode, 64);
        EXPECT_EQ(run.err, std::string(name) + ": " + row.refusal + "\nTry '" + name +
                               " --help' for more.\n");
      }
    }
  }
}

TEST(ExprplotCompute, ValuesAndRangesTakeConstantExpressions) {
  e2e::TempDir dir;
  // Without a range the output is a single value: -2.7182818 * 0.7853982 = -2.1349336.
  const e2e::HeadlessRun value = RunIn(EXPRCALC_BIN, dir, {"-e", "a*x", "A=-ee", "X=pi/4"});
  EXPECT_EQ(value.out, "-2.1349335557E+00\n");
  const e2e::HeadlessRun refused = RunIn(EXPRCALC_BIN, dir, {"-e", "a", "A=y"});
  EXPECT_EQ(refused.exitCode, 64);
  EXPECT_EQ(refused.err.substr(0, refused.err.find('\n')),
            "exprcalc: the value of A, 'y', is not constant: it names Y");
  // A 2 by 2 grid: the two counts come first, then the four values. The file carries no ranges, so
  // --x and --y supply them below.
  dir.Write("munka2.tmp",
            "2\r\n2\r\n 1.0000000000E+00\r\n 2.0000000000E+00\r\n"
            " 3.0000000000E+00\r\n 4.0000000000E+00\r\n");
  const e2e::HeadlessRun table =
      RunIn(EXPRPLOT_BIN, dir, {"--tsv", "--x", "-pi:pi", "--y", "0:2*ee", "munka2.tmp"});
  ASSERT_EQ(table.exitCode, 0) << table.err;
  // The first line pairs the starts of both ranges, -pi and 0, with the first value in the file,
  // 1.
  EXPECT_EQ(table.out.substr(0, table.out.find('\n')),
            "-3.1415926536E+00\t 0.0000000000E+00\t 1.0000000000E+00");
  // The range is split at the colon, and the message must name the faulty half: here END, as START
  // is a plain 0.
  const e2e::HeadlessRun badRange = RunIn(EXPRPLOT_BIN, dir, {"--tsv", "--x", "0:x", "munka2.tmp"});
  EXPECT_EQ(badRange.exitCode, 64);
  EXPECT_EQ(badRange.err.substr(0, badRange.err.find('\n')),
            "exprplot: --x: END 'x' is not constant: it names X");
}

TEST(ExprplotCompute, GapsAreLeftOutAndOnlyNothingLeftIsAFault) {
  e2e::TempDir dir;
  // The points are -1, -0.5, 0, 0.5 and 1. sqrt(x) loses the first two and ln(x-5) all five, yet
  // the exit code is 0 because one curve has points left.
  const e2e::HeadlessRun half = RunIn(
      EXPRPLOT_BIN, dir, {"-e", "sqrt(x)", "-e", "ln(x-5)", "--interval", "-1", "1", "5", "--tsv"});
  EXPECT_EQ(half.exitCode, 0);
  EXPECT_EQ(half.out,
            " 0.0000000000E+00\t 0.0000000000E+00\n"
            " 5.0000000000E-01\t 7.0710678119E-01\n"
            " 1.0000000000E+00\t 1.0000000000E+00\n");
  // One message for each expression, naming the first x without a value: sqrt(x) fails at -0.5
  // too, but only -1 is reported. Gaps before the first point and a curve without points leave no
  // empty lines in the table.
  EXPECT_EQ(half.err,
            "exprplot: sqrt(x): at x = -1.0000000000E+00: Square root of a negative!\n"
            "exprplot: ln(x-5): at x = -1.0000000000E+00: Log of a number not positive!\n");
  // A gap inside a curve is an empty line; a second curve stands apart by two.
  const e2e::HeadlessRun two =
      RunIn(EXPRPLOT_BIN, dir, {"-e", "1/x", "-e", "x", "--interval", "-1", "1", "3", "--tsv"});
  EXPECT_EQ(two.out,
            "-1.0000000000E+00\t-1.0000000000E+00\n\n"
            " 1.0000000000E+00\t 1.0000000000E+00\n\n\n"
            "-1.0000000000E+00\t-1.0000000000E+00\n"
            " 0.0000000000E+00\t 0.0000000000E+00\n"
            " 1.0000000000E+00\t 1.0000000000E+00\n");
  EXPECT_EQ(two.err, "exprplot: 1/x: at x = 0.0000000000E+00: Division by zero!\n");
  // Nothing drawn: no screen at all.
  const e2e::HeadlessRun none =
      RunIn(EXPRPLOT_BIN, dir, {"-e", "ln(x-5)", "--interval", "0", "1", "10"});
  // 4 is the code when no point of any expression has a value; a refused expression gives 3 and a
  // usage error 64.
  EXPECT_EQ(none.exitCode, 4);
  EXPECT_EQ(none.out, "");
  // A refused expression among several: nothing is computed.
  const e2e::HeadlessRun refused = RunIn(
      EXPRPLOT_BIN, dir, {"-e", "x", "-e", "x+", "--interval", "0", "1", "3", "--svg", "r.svg"});
  EXPECT_EQ(refused.exitCode, 3);
  EXPECT_FALSE(dir.Exists("r.svg"));
}

TEST(ExprplotCompute, TheWorkFileIsExprcalcsAndHoldsNoGap) {
  // Both programs write the same file name, so each needs a directory of its own for the
  // comparison.
  e2e::TempDir plotDir, calcDir;
  ASSERT_EQ(RunIn(EXPRPLOT_BIN, plotDir,
                  {"-e", "x*y", "--grid", "0", "1", "4", "-1", "1", "3", "--workfile", "--tsv"})
                .exitCode,
            0);
  // exprcalc writes the work file unless told otherwise, while exprplot is asked for it with
  // --workfile.
  ASSERT_EQ(
      RunIn(EXPRCALC_BIN, calcDir, {"-e", "x*y", "--grid", "0", "1", "4", "-1", "1", "3"}).exitCode,
      0);
  EXPECT_EQ(plotDir.Read("munka2.tmp"), calcDir.Read("munka2.tmp"));

  const e2e::HeadlessRun gap = RunIn(
      EXPRPLOT_BIN, plotDir, {"-e", "1/x", "--interval", "-1", "1", "3", "--workfile", "--tsv"});
  // The points are -1, 0 and 1, and 1/x has no value in the middle. The table is still printed and
  // the run succeeds; only the work file is withheld, with a message.
  EXPECT_EQ(gap.exitCode, 0);
  EXPECT_FALSE(plotDir.Exists("munka1.tmp"));
  EXPECT_NE(gap.err.find("munka1.tmp is not written"), std::string::npos) << gap.err;
}

TEST(ExprplotCompute, UsageErrorsOfTheComputingOptions) {
  struct Row {
    const char* name;
    Args args;
    const char* message;
  };
  // The count rows sit one past their limits: 801, 31, 100001 and 301. The lower limits of 800 and
  // 30 hold only together with --workfile.
  const Row rows[] = {
      {"--x with a grid",
       {"-e", "x*y", "--grid", "0", "1", "3", "0", "1", "3", "--x", "0:1", "--tsv"},
       "--x and --y go with a grid file: -e with --grid carries its ranges"},
      {"work file beyond 800",
       {"-e", "x", "--interval", "0", "1", "801", "--workfile", "--tsv"},
       "--workfile takes at most 800 points, as exprcalc's work files do"},
      {"work file beyond 30",
       {"-e", "x*y", "--grid", "0", "1", "31", "0", "1", "3", "--workfile", "--tsv"},
       "--workfile takes at most 30 points along each axis, as exprcalc's work files do"},
      {"beyond 10^5",
       {"-e", "x", "--interval", "0", "1", "100001", "--tsv"},
       "--interval: POINTS '100001' must be a whole number from 2 to 100000"},
      {"beyond 300",
       {"-e", "x*y", "--grid", "0", "1", "3", "0", "1", "301", "--tsv"},
       "--grid: YPOINTS '301' must be a whole number from 2 to 300"},
      {"no range", {"-e", "x", "--tsv"}, "-e needs one of --interval and --grid"},
      {"range without -e", {"--interval", "0", "1", "3"}, "option '--interval' needs -e EXPR"},
      {"a name of no expression",
       {"-e", "x", "B=1", "--interval", "0", "1", "3", "--tsv"},
       "B is not a name in the expressions"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    e2e::TempDir dir;
    const e2e::HeadlessRun run = RunIn(EXPRPLOT_BIN, dir, row.args);
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.err,
              "exprplot: " + std::string(row.message) + "\nTry 'exprplot --help' for more.\n");
    // The arguments are refused before anything is printed, so no part of a table may appear.
    EXPECT_EQ(run.out, "");
  }
}

TEST(ExprplotCompute, TheScreenShowsAGridBeyondThirtyWhereItFitsAndElseAsksForTheSize) {
  e2e::TempDir dir;
  const e2e::HeadlessRun fits = e2e::RunHeadless(
      EXPRPLOT_BIN, "\x1b", {"-e", "x*y", "--grid", "0", "1", "34", "0", "1", "3"}, dir.path());
  ASSERT_EQ(fits.exitCode, 0) << fits.err;
  ASSERT_EQ(fits.dumps.size(), 1u);
  // i counts along X and j along Y: i = 1 is x = 0 and j = 3 is y = 1, the last of three, so z = 0
  // * 1 = 0.
  EXPECT_NE(fits.dumps[0].find("i = 1   j = 3   z =  0.0000000000E+00"), std::string::npos)
      << fits.dumps[0];
  const e2e::HeadlessRun large = e2e::RunHeadless(
      EXPRPLOT_BIN, "\x1b", {"-e", "x*y", "--grid", "0", "1", "300", "0", "1", "300"}, dir.path());
  // A grid too large for the screen is no error: the program shows the size it needs in place of
  // the grid and still ends with 0.
  ASSERT_EQ(large.exitCode, 0) << large.err;
  ASSERT_EQ(large.dumps.size(), 1u);
  EXPECT_NE(large.dumps[0].find("A rácshoz nagyítsa a terminált legalább 611x159 méretűre."),
            std::string::npos)
      << large.dumps[0];
}

TEST(ExprplotCompute, ALargeGridIsComputedForTheTable) {
  e2e::TempDir dir;
  const e2e::HeadlessRun run = RunIn(
      EXPRPLOT_BIN, dir, {"-e", "x+y", "--grid", "0", "299", "300", "0", "1", "300", "--tsv"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // 300 * 300 points, one line each. x+y has a value everywhere, and the table puts no empty line
  // between the rows of a grid, so the count is exact.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 90000);
}

}  // namespace
