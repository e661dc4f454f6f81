// exprcalc run headless: keys piped in, dumps compared with golden files, the work files compared
// byte for byte, and the work file kept when a point faults or the file cannot be written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/headless.h"

namespace {

const std::string kKeyWait = std::string(24, ' ') + "Nyomjon meg egy billentyût!";

std::string Golden(const std::string& name) {
  return e2e::ReadFileBytes(std::string(E2E_GOLDEN_DIR) + "/exprcalc/" + name);
}

std::vector<std::string> Rows(const std::string& dump) {
  return e2e::DumpRows(dump);
}

// The inner window's part of a dump row ("║" is three bytes).
std::string Inner(const std::string& row) {
  if (row.size() < 6) return row;
  std::string text = row.substr(3, row.size() - 6);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool HasInnerRow(const std::string& dump, const std::string& text) {
  for (const std::string& row : Rows(dump)) {
    if (Inner(row) == text) return true;
  }
  return false;
}

e2e::HeadlessRun RunCalc(std::string_view input, const e2e::TempDir& dir) {
  return e2e::RunHeadless(EXPRCALC_BIN, input, {}, dir.path());
}

TEST(ExprcalcHeadless, APassWithAValueGivesTheGoldenDumps) {
  e2e::TempDir dir;
  const e2e::HeadlessRun run = RunCalc("2+3\n\nvege\n", dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, Golden("sum.out"));
  ASSERT_EQ(run.dumps.size(), 2u) << "the key wait, then the cleared screen at the end";
  EXPECT_EQ(Rows(run.dumps[0])[17], "║eredmény:=  5.0000000000E+00" + std::string(50, ' ') + "║");
  EXPECT_EQ(Rows(run.dumps[0])[25], kKeyWait);
  EXPECT_EQ(run.dumps[1], std::string(24, '\n'));
}

TEST(ExprcalcHeadless, FivePointsOfXSquaredGiveTheGoldenDumpsAndTheWorkFile) {
  e2e::TempDir dir;
  const e2e::HeadlessRun run = RunCalc("x*x\n0\n1\n5\n\nvege\n", dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, Golden("interval.out"));
  ASSERT_EQ(run.dumps.size(), 2u);
  for (const char* line :
       {"f( 0.00)=  0.0000000000E+00", "f( 0.25)=  6.2500000000E-02", "f( 0.50)=  2.5000000000E-01",
        "f( 0.75)=  5.6250000000E-01", "f( 1.00)=  1.0000000000E+00"}) {
    EXPECT_TRUE(HasInnerRow(run.dumps[0], line)) << line;
  }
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
  const Case cases[] = {
      {"a division by zero", "1/0\n\nvege\n", "eredmény:= Nullával való osztás!"},
      {"an empty line", "\n\nvege\n", "Hibás kifejezés:    <--Ez egy üres kifejezés!"},
      {"a character of no class", "2,5\n\nvege\n",
       "Hibás kifejezés:  2,5  <--Nem megengedett jel van a kifejezésben!"},
      {"a parameter asked again", "a*2\nzz\n3\n\nvege\n", "eredmény:=  6.0000000000E+00"},
      {"the end word in capitals", "VEGE\n1.5\n\nvege\n", "eredmény:=  1.5000000000E+00"},
      {"a power of a negative base", "-2^2\n\nvege\n", "eredmény:= Nem pozitív szám logaritmusa!"},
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

TEST(ExprcalcHeadless, TheEndWordAndTheEndOfInput) {
  struct Case {
    const char* name;
    std::string input;
    int exitCode;
  };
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
  const e2e::HeadlessRun run = RunCalc("x*y\n0\n1\n2\n0\n2\n3\n\nvege\n", dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_TRUE(HasInnerRow(run.dumps[0], "f( 0.00, 0.00)=  0.0000000000E+00"));
  EXPECT_TRUE(HasInnerRow(run.dumps[0], "f( 1.00, 2.00)=  2.0000000000E+00"));
  EXPECT_EQ(dir.Read("munka2.tmp"),
            "2\r\n3\r\n"
            " 0.0000000000E+00\r\n 0.0000000000E+00\r\n 0.0000000000E+00\r\n"
            " 1.0000000000E+00\r\n 0.0000000000E+00\r\n 2.0000000000E+00\r\n");
  EXPECT_FALSE(dir.Exists("munka1.tmp"));
}

TEST(ExprcalcHeadless, AFaultedPointLeavesThePreparedWorkFile) {
  e2e::TempDir dir;
  dir.Write("munka1.tmp", "prepared\r\n");
  const e2e::HeadlessRun run = RunCalc("LN(X)\n0\n1\n3\n\nvege\n", dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_TRUE(HasInnerRow(run.dumps[0], "f( 0.00)= Nem pozitív szám logaritmusa!"));
  EXPECT_TRUE(HasInnerRow(run.dumps[0], "Hibás pont miatt a munka1.tmp nem íródott felül!"));
  EXPECT_EQ(dir.Read("munka1.tmp"), "prepared\r\n");
}

// The files a directory holds.
std::vector<std::string> Names(const e2e::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ExprcalcHeadless, AWorkFileThatCannotBeReplacedIsReportedAndTheNextPassWorks) {
  // A directory in the work file's place: nothing can replace it.
  e2e::TempDir dir;
  std::filesystem::create_directory(dir.File("munka1.tmp"));
  dir.Write("munka1.tmp/keep", "x");
  const e2e::HeadlessRun run = RunCalc("x\n0\n1\n2\n\n2+3\n\nvege\n", dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 3u);
  EXPECT_TRUE(HasInnerRow(run.dumps[0], "A munka1.tmp file nem írható!")) << run.dumps[0];
  EXPECT_TRUE(HasInnerRow(run.dumps[1], "eredmény:=  5.0000000000E+00"));
  EXPECT_EQ(Names(dir), std::vector<std::string>{"munka1.tmp"}) << "no temporary file is left";
  EXPECT_EQ(dir.Read("munka1.tmp/keep"), "x");
}

TEST(ExprcalcHeadless, AWriteThatFailsLeavesTheOldGridFile) {
  // A file size limit, inherited by the program, fails its write as a full disk would.
  e2e::TempDir dir;
  dir.Write("munka2.tmp", "old\r\n");
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const e2e::HeadlessRun run = RunCalc("x+y\n0\n1\n3\n0\n1\n3\n\nvege\n", dir);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_TRUE(HasInnerRow(run.dumps[0], "A munka2.tmp file nem írható!")) << run.dumps[0];
  EXPECT_EQ(dir.Read("munka2.tmp"), "old\r\n");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"munka2.tmp"});
}

}  // namespace
