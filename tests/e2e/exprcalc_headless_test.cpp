// exprcalc run headless: keys piped in, dumps compared with golden files, the work files compared
// byte for byte, and the work file kept when a point faults or the file cannot be written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/headless.h"

namespace {

// Tests compare this with a whole row, so the 24 leading blanks are part of the check: the text at
// another column fails.
const std::string kKeyWait = std::string(24, ' ') + "Nyomjon meg egy billentyût!";

// The golden files are read as bytes and compared unnormalised, so a changed line end or trailing
// blank in one fails its test.
std::string Golden(const std::string& name) {
  return e2e::ReadFileBytes(std::string(E2E_GOLDEN_DIR) + "/exprcalc/" + name);
}

// The result keeps each row's frame and padding, and the tests index it by the same row numbers as
// the screen: 17 for the result, 25 for the key wait.
std::vector<std::string> Rows(const std::string& dump) {
  return e2e::DumpRows(dump);
}

// The match is on the whole inner text, not on a part of it. FrameInner drops the side bars and
// the blanks that pad the row, so `text` is given without them; any extra word in the row makes
// the match fail.
bool HasInnerRow(const std::string& dump, const std::string& text) {
  for (const std::string& row : Rows(dump)) {
    if (e2e::FrameInner(row) == text) return true;
  }
  return false;
}

// The run gets `dir` as its directory, so its work files land there and the caller can prepare
// them before the call and read them after it. The input carries its own length, which lets a test
// pass keys containing NUL.
e2e::HeadlessRun RunCalc(std::string_view input, const e2e::TempDir& dir) {
  return e2e::RunHeadless(EXPRCALC_BIN, input, {}, dir.path());
}

TEST(ExprcalcHeadless, APassWithAValueGivesTheGoldenDumps) {
  e2e::TempDir dir;
  // The first line end enters the expression, the second is the key that ends the key wait, and
  // the end word then closes the program.
  const e2e::HeadlessRun run = RunCalc("2+3\n\nvege\n", dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, Golden("sum.out"));
  ASSERT_EQ(run.dumps.size(), 2u) << "the key wait, then the cleared screen at the end";
  // The text has 28 characters; with 50 blanks and the two side bars the row fills 80 columns.
  EXPECT_EQ(Rows(run.dumps[0])[17], "║eredmény:=  5.0000000000E+00" + std::string(50, ' ') + "║");
  EXPECT_EQ(Rows(run.dumps[0])[25], kKeyWait);
  // 24 line ends with nothing between them are 25 empty rows.
  EXPECT_EQ(run.dumps[1], std::string(24, '\n'));
}

TEST(ExprcalcHeadless, FivePointsOfXSquaredGiveTheGoldenDumpsAndTheWorkFile) {
  e2e::TempDir dir;
  // The dialogue asks for the start, the end and the number of points, in that order. Five points
  // over [0, 1] lie (1 - 0) / (5 - 1) = 0.25 apart.
  const e2e::HeadlessRun run = RunCalc("x*x\n0\n1\n5\n\nvege\n", dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, Golden("interval.out"));
  ASSERT_EQ(run.dumps.size(), 2u);
  for (const char* line :
       {"f( 0.00)=  0.0000000000E+00", "f( 0.25)=  6.2500000000E-02", "f( 0.50)=  2.5000000000E-01",
        "f( 0.75)=  5.6250000000E-01", "f( 1.00)=  1.0000000000E+00"}) {
    EXPECT_TRUE(HasInnerRow(run.dumps[0], line)) << line;
  }
  // The count comes first, then two lines for each point, the abscissa and the value. A number
  // that is not negative has a blank in the place of its sign.
  EXPECT_EQ(dir.Read("munka1.tmp"),
            "5\r\n"
            " 0.0000000000E+00\r\n 0.0000000000E+00\r\n"
            " 2.5000000000E-01\r\n 6.2500000000E-02\r\n"
            " 5.0000000000E-01\r\n 2.5000000000E-01\r\n"
            " 7.5000000000E-01\r\n 5.6250000000E-01\r\n"
            " 1.0000000000E+00\r\n 1.0000000000E+00\r\n");
}

TEST(ExprcalcHeadless, PassesShowTheirLastLineAtTheKeyWait) {
  struct Case {
    const char* name;
    std::string input;
    std::string line;  // an inner row of the first dump
  };
  // Some inputs rest on rules of the calculator. In "a*2" the answer "zz" is refused and 3 is
  // taken, giving 6. "VEGE" does not end the run: it is a parameter, here given 1.5. In "-2^2" the
  // minus belongs to the base, so the result is 4, not -4.
  const Case cases[] = {
      {"a division by zero", "1/0\n\nvege\n", "eredmény:= Nullával való osztás!"},
      {"an empty line", "\n\nvege\n", "Hibás kifejezés:    <--Ez egy üres kifejezés!"},
      {"a character of no class", "2,5\n\nvege\n",
       "Hibás kifejezés:  2,5  <--Nem megengedett jel van a kifejezésben!"},
      {"a parameter asked again", "a*2\nzz\n3\n\nvege\n", "eredmény:=  6.0000000000E+00"},
      {"the end word in capitals", "VEGE\n1.5\n\nvege\n", "eredmény:=  1.5000000000E+00"},
      {"the square of a negative base", "-2^2\n\nvege\n", "eredmény:=  4.0000000000E+00"},
      {"a cube root of a negative base", "(-8)^(1/3)\n\nvege\n",
       "eredmény:= Negatív szám nem egész kitevôjû hatványa!"},
      {"a zero base with a negative exponent", "0^-1\n\nvege\n",
       "eredmény:= Nullával való osztás!"},
      {"the unary minus before a function", "1+-SIN(0)\n\nvege\n", "eredmény:=  1.0000000000E+00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    const e2e::HeadlessRun run = RunCalc(c.input, dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u) << run.out;
    EXPECT_TRUE(HasInnerRow(run.dumps[0], c.line)) << run.dumps[0];
    EXPECT_EQ(Rows(run.dumps[0])[25], kKeyWait);
  }
}

// The work file of `expression` tabulated over [start, end] in `count` points.
std::string IntervalFile(const std::string& expression, const std::string& start,
                         const std::string& end, const std::string& count) {
  e2e::TempDir dir;
  const e2e::HeadlessRun run =
      RunCalc(expression + "\n" + start + "\n" + end + "\n" + count + "\n\nvege\n", dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.dumps.size(), 2u) << run.out;
  // A run that wrote no file gives an empty string. Callers assert the number of lines before they
  // compare two results, so two missing files cannot pass as equal.
  return dir.Exists("munka1.tmp") ? dir.Read("munka1.tmp") : "";
}

// A file's lines, CR LF removed.
std::vector<std::string> FileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  // The loop has no step of its own: `at` moves past each CR LF found. For "5\r\n" the end is
  // found at 1 and `at` becomes 3, the size, which stops the loop. Bytes after the last CR LF are
  // dropped.
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST(ExprcalcHeadless, XSquaredOverMinusOneToOneIsThePositiveBasesSquare) {
  const std::string file = IntervalFile("x^2", "-1", "1", "5");
  const std::vector<std::string> lines = FileLines(file);
  // One line for the count and two for each of the 5 points. The assertion must stop the test
  // here, since the loop below indexes the lines unchecked.
  ASSERT_EQ(lines.size(), 11u) << file;
  const char* abscissas[] = {"-1.0000000000E+00", "-5.0000000000E-01", " 0.0000000000E+00",
                             " 5.0000000000E-01", " 1.0000000000E+00"};
  const double squares[] = {1, 0.25, 0, 0.25, 1};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[1 + 2 * i], abscissas[i]);
    EXPECT_NEAR(std::stod(lines[2 + 2 * i]), squares[i], 1e-10);
  }
  EXPECT_EQ(lines[6], " 0.0000000000E+00") << "0 exactly at 0";
  // Each square as EXP(2 * LN(|x|)) gives it: the values of ABS(X)^2, byte for byte.
  EXPECT_EQ(file, IntervalFile("ABS(X)^2", "-1", "1", "5"));
}

TEST(ExprcalcHeadless, TheSumOfTheSquaredCosineAndSineHasNoFault) {
  e2e::TempDir dir;
  // 64 points over [0, 6.3] are 0.1 apart and cover a full turn, so both squared bases also take
  // negative values.
  const e2e::HeadlessRun run = RunCalc("COS(X)^2+SIN(X)^2\n0\n6.3\n64\n\nvege\n", dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_FALSE(HasInnerRow(run.dumps[0], "Hibás pont miatt a munka1.tmp nem íródott felül!"));
  const std::vector<std::string> lines = FileLines(dir.Read("munka1.tmp"));
  ASSERT_EQ(lines.size(), 129u);
  // Values stand at the even indexes from 2 to 128; the odd ones hold the abscissas.
  for (std::size_t i = 2; i < lines.size(); i += 2) EXPECT_NEAR(std::stod(lines[i]), 1, 1e-10) << i;
}

TEST(ExprcalcHeadless, YAloneIsTabulatedAlongY) {
  // IntervalFile reads munka1.tmp, so this also shows that a function of Y alone goes to the
  // interval's file and not to the grid's.
  const std::string file = IntervalFile("SIN(Y)", "0", "1.5", "4");
  const std::vector<std::string> lines = FileLines(file);
  ASSERT_EQ(lines.size(), 9u) << file;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(std::stod(lines[1 + 2 * i]), 0.5 * i, 1e-12);
    EXPECT_NEAR(std::stod(lines[2 + 2 * i]), std::sin(0.5 * i), 1e-10);
  }
  EXPECT_EQ(file, IntervalFile("SIN(X)", "0", "1.5", "4")) << "the same points as along X";
}

TEST(ExprcalcHeadless, ACursorKeyAtTheKeyWaitIsOneKey) {
  // Without taking both codes, the arrow's second code would end the next pass's wait at once.
  e2e::TempDir dir;
  // The explicit length 6 is needed: built from the literal alone, the string would end at the
  // NUL, before the arrow's second code.
  const e2e::HeadlessRun run = RunCalc(std::string("2+3\n\0H", 6) + "4+4\n\nvege\n", dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 3u) << "two key waits, then the cleared screen";
  EXPECT_TRUE(HasInnerRow(run.dumps[0], "eredmény:=  5.0000000000E+00"));
  EXPECT_TRUE(HasInnerRow(run.dumps[1], "eredmény:=  8.0000000000E+00")) << run.dumps[1];
  EXPECT_EQ(Rows(run.dumps[1])[25], kKeyWait);
}

TEST(ExprcalcHeadless, TheEndWordAndTheEndOfInput) {
  struct Case {
    const char* name;
    std::string input;
    int exitCode;
  };
  // Blanks inside the end word are ignored. Input that runs out gives 255 wherever the dialogue
  // stands; the last case stops before the number of points, so there is nothing to tabulate yet.
  const Case cases[] = {
      {"the end word with blanks", " v e g e \n", 0},
      {"the end of input at the expression", "2+3\n\n", 255},
      {"the end of input in the parameter dialogue", "a+1\n", 255},
      {"the end of input in the interval dialogue", "x\n0\n1\n", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    const e2e::HeadlessRun run = RunCalc(c.input, dir);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_FALSE(dir.Exists("munka1.tmp"));
  }
}

TEST(ExprcalcHeadless, AGridWritesItsWorkFile) {
  e2e::TempDir dir;
  // The three answers for x come first, then the three for y: x takes 0 and 1, y takes 0, 1 and 2.
  const e2e::HeadlessRun run = RunCalc("x*y\n0\n1\n2\n0\n2\n3\n\nvege\n", dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_TRUE(HasInnerRow(run.dumps[0], "f( 0.00, 0.00)=  0.0000000000E+00"));
  EXPECT_TRUE(HasInnerRow(run.dumps[0], "f( 1.00, 2.00)=  2.0000000000E+00"));
  // Both counts come first, then the values without their coordinates. x runs fastest: the pairs 0
  // 0, 0 1 and 0 2 are the products for y = 0, 1 and 2.
  EXPECT_EQ(dir.Read("munka2.tmp"),
            "2\r\n3\r\n"
            " 0.0000000000E+00\r\n 0.0000000000E+00\r\n 0.0000000000E+00\r\n"
            " 1.0000000000E+00\r\n 0.0000000000E+00\r\n 2.0000000000E+00\r\n");
  EXPECT_FALSE(dir.Exists("munka1.tmp"));
}

// Long tabulations, whose runs of lines scroll most of their lines away before they are shown:
// lines that wrap (a grid of huge coordinates), the texts of faults, lines whose length changes
// from point to point, and the benchmark's 800 points. The dumps are golden files.
TEST(ExprcalcHeadless, LongTabulationsGiveTheGoldenDumps) {
  struct Case {
    const char* keys;
    const char* golden;
  };
  // The first case lists 30 * 30 = 900 points. In the second the step is 2000 / 799, about 2.5, so
  // the first 400 points are negative and fault while the other 400 have values.
  const Case cases[] = {
      {"x*y\n-1E37\n1E37\n30\n-1E37\n1E37\n30\n\nvege\n", "long_grid.out"},
      {"LN(X)\n-1000\n1000\n800\n\nvege\n", "long_interval_faults.out"},
      {"SIN(X)*EXP(-X/10)+SQRT(ABS(X))\n0\n10\n800\n\nvege\n", "long_interval.out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    e2e::TempDir dir;
    const e2e::HeadlessRun run = RunCalc(c.keys, dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, Golden(c.golden));
  }
}

TEST(ExprcalcHeadless, AFaultedPointLeavesThePreparedWorkFile) {
  e2e::TempDir dir;
  dir.Write("munka1.tmp", "prepared\r\n");
  // The points are 0, 0.5 and 1, and LN faults at the first alone: a single fault is enough to
  // keep the whole file from being written.
  const e2e::HeadlessRun run = RunCalc("LN(X)\n0\n1\n3\n\nvege\n", dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_TRUE(HasInnerRow(run.dumps[0], "f( 0.00)= Nem pozitív szám logaritmusa!"));
  EXPECT_TRUE(HasInnerRow(run.dumps[0], "Hibás pont miatt a munka1.tmp nem íródott felül!"));
  EXPECT_EQ(dir.Read("munka1.tmp"), "prepared\r\n");
}

TEST(ExprcalcHeadless, AWorkFileThatCannotBeReplacedIsReportedAndTheNextPassWorks) {
  // A directory in the work file's place: nothing can replace it.
  e2e::TempDir dir;
  std::filesystem::create_directory(dir.File("munka1.tmp"));
  // The file inside lets the end of the test show that the directory was neither emptied nor
  // replaced.
  dir.Write("munka1.tmp/keep", "x");
  // The third dump comes from the second pass, 2+3, which shows that the failed write did not end
  // the program.
  const e2e::HeadlessRun run = RunCalc("x\n0\n1\n2\n\n2+3\n\nvege\n", dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 3u);
  EXPECT_TRUE(HasInnerRow(run.dumps[0], "A munka1.tmp file nem írható!")) << run.dumps[0];
  EXPECT_TRUE(HasInnerRow(run.dumps[1], "eredmény:=  5.0000000000E+00"));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"munka1.tmp"}) << "no temporary file is left";
  EXPECT_EQ(dir.Read("munka1.tmp/keep"), "x");
}

TEST(ExprcalcHeadless, AWriteThatFailsLeavesTheOldGridFile) {
  // A file size limit, inherited by the program, fails its write as a full disk would.
  e2e::TempDir dir;
  dir.Write("munka2.tmp", "old\r\n");
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ kills a process that writes past the limit. Ignored, a disposition that
  // exec keeps, it lets the write fail with an error the program can report.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // The grid file would take 6 bytes for its counts and 9 values of 19 bytes, 177 in all, so the
  // write crosses the limit partway. The hard limit stays as it was, which allows the soft one to
  // be raised again.
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit holds for the test process too, so it is restored straight after the run, before any
  // check that could leave the test early and pass the limit on to later tests.
  const e2e::HeadlessRun run = RunCalc("x+y\n0\n1\n3\n0\n1\n3\n\nvege\n", dir);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_TRUE(HasInnerRow(run.dumps[0], "A munka2.tmp file nem írható!")) << run.dumps[0];
  EXPECT_EQ(dir.Read("munka2.tmp"), "old\r\n");
  // The partly written new file must be gone as well, not merely kept from replacing the old one.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"munka2.tmp"});
}

}  // namespace
