// exprplot run headless after exprcalc has tabulated: the dumps of a few plots compared with golden
// files, the cursor's readout, the table output, and the refusals (exit codes, one line on standard
// error, nothing drawn).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness/headless.h"

namespace {

// Tabulates functions with exprcalc in a temporary directory, runs exprplot there on scripted
// keys, and checks its output against golden files, chosen screen rows or fixed error texts. The
// work file left in the directory links the two programs, so Tabulate or a hand-written file has
// to come before RunPlot wherever a plot is read from a file. RunPlot judges nothing itself:
// ExpectGolden demands success and an empty standard error, while the refusal tests look at the
// exit code and the message.
const std::string kRight = std::string("\0\x4D", 2);
// The length is passed because both key strings begin with a zero byte; built from the literal
// alone, the string would end there and be empty.
const std::string kEnd = std::string("\0\x4F", 2);
const std::string kEscape = "\x1B";

std::string GoldenPath(const std::string& name) {
  return std::string(E2E_GOLDEN_DIR) + "/exprplot/" + name;
}

// Tabulates with exprcalc in `dir` through its dialogue (`keys` up to the key wait).
void Tabulate(const e2e::TempDir& dir, const std::string& keys) {
  // The newline added here answers the key wait that `keys` stops at, so `keys` itself ends with
  // the newline of its last answer.
  const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, keys + "\nvege\n", {}, dir.path());
  // A failed ASSERT returns from this helper only; the calling test runs on and may report further
  // failures that follow from this one.
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

e2e::HeadlessRun RunPlot(const e2e::TempDir& dir, const std::string& keys,
                         const std::vector<std::string>& args = {}) {
  return e2e::RunHeadless(EXPRPLOT_BIN, keys, args, dir.path());
}

// Compares a run's dumps with a golden file; UPDATE_GOLDEN=1 writes the file instead.
void ExpectGolden(const e2e::HeadlessRun& run, const std::string& name) {
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Being set is enough: an empty value or "0" also rewrites the golden file.
  if (std::getenv("UPDATE_GOLDEN") != nullptr) {
    e2e::TempDir scratch;
    scratch.Write("golden", run.out);
    // The bytes are written in full elsewhere and then moved over the old golden file, so a failed
    // write does not leave a half-written one. The comparison below then reads the new file back.
    ASSERT_EQ(std::rename(scratch.File("golden").c_str(), GoldenPath(name).c_str()), 0);
  }
  EXPECT_EQ(run.out, e2e::ReadFileBytes(GoldenPath(name))) << run.out;
}

// DumpRows counts from 1, so `row` is the screen row as a reader counts it. The dump has to exist
// before it is indexed, hence the ASSERT on the number of dumps in the callers.
std::string Row(const std::string& dump, int row) {
  return e2e::DumpRows(dump)[static_cast<std::size_t>(row)];
}

TEST(ExprplotHeadless, XSquaredOverMinusOneToOne) {
  e2e::TempDir dir;
  // The answers are formula, first x, last x and number of points: 41 points from -1 to 1 lie 0.05
  // apart, so point 21 falls on the minimum at x = 0.
  Tabulate(dir, "x*x\n-1\n1\n41\n");
  ExpectGolden(RunPlot(dir, kRight + kEnd + kEscape), "parabola.out");
}

TEST(ExprplotHeadless, SineOverEightHundredPointsAndItsZoom) {
  e2e::TempDir dir;
  Tabulate(dir, "SIN(X)\n0\n6.2831853\n800\n");
  const e2e::HeadlessRun run = RunPlot(dir, kEnd + "++" + kEscape);
  ExpectGolden(run, "sine800.out");
  // One dump for the first screen and one for each key before Esc, which adds none: End, + and +
  // make 4. Index 1 is thus the screen after End, with the cursor on the last point.
  ASSERT_EQ(run.dumps.size(), 4u);
  // The last x is about 6.6E-09 short of two pi, so the sine read there is a tiny negative number
  // and not zero.
  EXPECT_EQ(Row(run.dumps[1], 23),
            "║ pont: 800   x =  6.2831853006E+00   f(x) = -6.5731671446E-09                 ║");
}

TEST(ExprplotHeadless, AConstantFunction) {
  e2e::TempDir dir;
  // All 11 values are 2, so the highest and the lowest value coincide and the vertical scale has
  // no span of its own to divide by.
  Tabulate(dir, "X*0+2\n0\n10\n11\n");
  ExpectGolden(RunPlot(dir, kEscape), "constant.out");
}

TEST(ExprplotHeadless, ValuesNearTheLargestReal) {
  e2e::TempDir dir;
  // Written by hand as the count and then x and f(x) in turn. The values span 3.4E+38, twice the
  // largest magnitude among them, so the scaling meets a difference larger than any value it
  // reads.
  dir.Write("munka1.tmp",
            "3\r\n-1.0000000000E+00\r\n-1.7000000000E+38\r\n 0.0000000000E+00\r\n"
            " 1.0000000000E+38\r\n 1.0000000000E+00\r\n 1.7000000000E+38\r\n");
  ExpectGolden(RunPlot(dir, kEscape), "huge.out");
}

TEST(ExprplotHeadless, AnXTimesYGridInColourAndInShades) {
  e2e::TempDir dir;
  Tabulate(dir, "X*Y\n-1\n1\n30\n-1\n1\n30\n");
  // A grid file holds the two counts and the values but not the ranges, so the ranges typed into
  // exprcalc are given again for the axes.
  ExpectGolden(RunPlot(dir, kRight + kEscape, {"--x", "-1:1", "--y", "-1:1"}), "grid.out");
  setenv("NO_COLOR", "1", 1);
  const e2e::HeadlessRun shades = RunPlot(dir, kEscape);
  // Removed before anything is checked, so that a failed check cannot leave the variable set for
  // later tests in this process.
  unsetenv("NO_COLOR");
  ExpectGolden(shades, "grid_shades.out");
}

TEST(ExprplotHeadless, TheShadesLegendKeepsItsEntriesApartAtOnePrecision) {
  e2e::TempDir dir;
  Tabulate(dir, "SIN(X)*COS(Y)\n-3.1416\n3.1416\n30\n-3.1416\n3.1416\n30\n");
  setenv("NO_COLOR", "1", 1);
  const e2e::HeadlessRun run = RunPlot(dir, kEscape);
  unsetenv("NO_COLOR");
  ASSERT_EQ(run.dumps.size(), 1u) << run.err;
  // Five shades share the range equally: (0.99853 + 0.99853) / 5 = 0.39941, so the first ends at
  // -0.99853 + 0.39941 = -0.59912. The extremes stay short of 1 because no grid point falls on a
  // peak of the sine.
  EXPECT_EQ(Row(run.dumps[0], 19),
            "║ [  ] -0.99853 .. -0.59912            [░░] -0.59912 .. -0.19971               ║");
  EXPECT_EQ(Row(run.dumps[0], 20),
            "║ [▒▒] -0.19971 .. 0.19971             [▓▓] 0.19971 .. 0.59912                 ║");
  EXPECT_EQ(Row(run.dumps[0], 21),
            "║ [██] 0.59912 .. 0.99853                                                      ║");
  EXPECT_NE(Row(run.dumps[0], 24).find(" Nyilak: mozgás  Esc: vége "), std::string::npos)
      << "the map's key line offers only the keys that act on it";
}

TEST(ExprplotHeadless, SeveralCurvesHaveALegendAndTabChoosesTheCurveRead) {
  // sin, cos and a line with a gap (ln of x < 0): the legend, the marks beside the cursor's
  // column, the readout of each curve in turn; without colours the marks tell them apart.
  e2e::TempDir dir;
  setenv("NO_COLOR", "1", 1);
  const e2e::HeadlessRun run =
      RunPlot(dir, kRight + kRight + "\t\t" + kEscape,
              {"-e", "sin(x)", "-e", "cos(x)", "-e", "ln(x)", "--interval", "-pi", "pi", "61"});
  unsetenv("NO_COLOR");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // rfind with position 0 matches only at the very start, so comparing its result with 0 tests for
  // a prefix.
  EXPECT_EQ(run.err.rfind("exprplot: ln(x): ", 0), 0u) << "the gaps' line: " << run.err;
  ASSERT_EQ(run.dumps.size(), 5u);
  EXPECT_EQ(Row(run.dumps[4], 22),
            "║  1 ██ sin(x)    2 ██ cos(x)   >3 ██ ln(x)                                    ║");
  EXPECT_EQ(Row(run.dumps[4], 23),
            "║ pont: 3   x = -2.9321531434E+00   3: f(x) = nincs értelmezve                 ║");
  e2e::HeadlessRun golden = run;
  // ExpectGolden insists on an empty standard error, but this run rightly reports the gaps of
  // ln(x). That line is checked above, so it is cleared in a copy.
  golden.err.clear();
  ExpectGolden(golden, "three_curves.out");
}

TEST(ExprplotHeadless, TheWorkFileWrittenLastIsShown) {
  e2e::TempDir dir;
  // The order of the two calls matters: the grid goes to munka2.tmp first, so the interval file is
  // the newer one.
  Tabulate(dir, "X*Y\n-1\n1\n3\n-1\n1\n3\n");
  Tabulate(dir, "x\n0\n1\n2\n");  // munka1.tmp is newer now
  const e2e::HeadlessRun run = RunPlot(dir, kEscape);
  ASSERT_EQ(run.dumps.size(), 1u) << run.err;
  EXPECT_NE(Row(run.dumps[0], 1).find("munka1.tmp"), std::string::npos);
  const e2e::HeadlessRun grid = RunPlot(dir, kEscape, {"munka2.tmp"});
  ASSERT_EQ(grid.dumps.size(), 1u) << grid.err;
  // A file named on the command line wins over the newer one. The cursor starts at the top left,
  // where j, counted from the bottom, is 3 of 3.
  EXPECT_NE(Row(grid.dumps[0], 22).find("i = 1   j = 3"), std::string::npos);
}

TEST(ExprplotHeadless, TheTableHasTheFilesValues) {
  e2e::TempDir dir;
  Tabulate(dir, "x*x\n0\n1\n3\n");
  const e2e::HeadlessRun run = RunPlot(dir, "", {"--tsv"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Each line has x, a tab and f(x) in the work file's own number form, the leading blank standing
  // for a plus sign; lines end in LF here, not in the file's CR LF.
  EXPECT_EQ(run.out,
            " 0.0000000000E+00\t 0.0000000000E+00\n"
            " 5.0000000000E-01\t 2.5000000000E-01\n"
            " 1.0000000000E+00\t 1.0000000000E+00\n");
}

TEST(ExprplotHeadless, RefusalsAreOneLineAndAnExitCodeWithNothingDrawn) {
  e2e::TempDir dir;
  dir.Write("rossz.tmp", "2\r\n 0.0000000000E+00\r\n egy\r\n");
  // A sound file under the default name, so the cases that name no file fail for the option under
  // test and not for want of data.
  dir.Write("munka1.tmp",
            "2\r\n 5.0000000000E-01\r\n 1.0000000000E+00\r\n 1.0000000000E+00\r\n"
            " 2.0000000000E+00\r\n");
  // Exit code 1 goes with files that cannot be read or written, 64 with mistakes in the command
  // line.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string errorStart;
  };
  const Case cases[] = {
      {"a bad file",
       {"rossz.tmp"},
       1,
       "exprplot: rossz.tmp, line 3: not a number in the 17-character form: ' egy'; the form is "
       "' 1.2345000000E+03'\n"},
      {"a bad file for an export",
       {"--svg", "ki.svg", "rossz.tmp"},
       1,
       "exprplot: rossz.tmp, line 3: not a number in the 17-character form: ' egy'; the form is "
       "' 1.2345000000E+03'\n"},
      {"a missing file",
       {"nincs.tmp"},
       1,
       "exprplot: nincs.tmp: cannot be opened (no such file)\n"},
      {"an unknown option",
       {"--bogus"},
       64,
       "exprplot: unknown option '--bogus'\nTry 'exprplot --help' for more.\n"},
      {"a bad title",
       {"--png", "ki.png", "--title", "\xFF"},
       64,
       "exprplot: --title is not valid UTF-8: a byte that starts no character at byte 1\nTry "
       "'exprplot --help' "
       "for more.\n"},
      {"grid options for an interval",
       {"--x", "0:1"},
       64,
       "exprplot: --x, --y and --surface go with a grid file (munka2.tmp); munka1.tmp is an "
       "interval\nTry 'exprplot --help' for more.\n"},
      {"an export whose name is of another format",
       {"--png", "ki.svg"},
       64,
       "exprplot: --png ki.svg: the extension names SVG (--force-format writes PNG all the "
       "same)\nTry 'exprplot --help' for more.\n"},
      {"an export into a missing folder",
       {"--svg", "nincs/ki.svg"},
       1,
       "exprplot: cannot write nincs/ki.svg: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Should a case be accepted by mistake, the Esc ends the plot it draws.
    const e2e::HeadlessRun run = RunPlot(dir, kEscape, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, "") << "nothing drawn";
    EXPECT_EQ(run.err.rfind(c.errorStart, 0), 0u) << run.err;
    // The directory serves all the cases, so an export left by one would also fail those after it.
    EXPECT_FALSE(dir.Exists("ki.svg"));
    EXPECT_FALSE(dir.Exists("ki.png"));
  }
  // A second directory is needed because the first holds munka1.tmp, which would be found.
  e2e::TempDir empty;
  const e2e::HeadlessRun none = RunPlot(empty, kEscape);
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err,
            "exprplot: neither munka1.tmp nor munka2.tmp is in the working directory; give a "
            "file, or tabulate with exprcalc\n");
}

TEST(ExprplotHeadless, HelpAndVersionGoToStandardOutput) {
  e2e::TempDir dir;
  const e2e::HeadlessRun help = RunPlot(dir, "", {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage: exprplot [--lang hu|en] [FILE]\n", 0), 0u);
  EXPECT_NE(help.out.find("Függvényábrázolás"), std::string::npos);
  EXPECT_NE(help.out.find("Esc, q"), std::string::npos);
  EXPECT_EQ(RunPlot(dir, "", {"-h"}).out, help.out);
  const e2e::HeadlessRun version = RunPlot(dir, "", {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // Only the name is fixed, so a new version number does not break the test.
  EXPECT_EQ(version.out.rfind("exprplot ", 0), 0u);
}

}  // namespace
