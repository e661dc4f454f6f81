// exprplot's two channels: the messages (help, usage and every standard-error line, the export
// program's included) speak one language per run, --lang's or the locale's; the screen is
// Hungarian in every locale and English only with --lang en; the data, the screen's axis labels
// and the exports read the same in every language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/golden.h"
#include "harness/headless.h"
#include "harness/locale_run.h"

namespace {

// Runs the same exprplot commands under each entry of kLanguageSettings and checks which output
// follows the language and which does not. Messages are chosen by the setting's `hungarian`
// member, screens by EnglishScreens(), so one run may pair English messages with a Hungarian
// screen. Tables and exports are compared with those of one reference run. Tabulate works outside
// the settings, so the runs of a test read the same work files.
const std::string kRight = std::string("\0\x4D", 2);
const std::string kEnd = std::string("\0\x4F", 2);
const std::string kEscape = "\x1B";

e2e::HeadlessRun RunPlot(const e2e::LanguageSetting& setting, const e2e::TempDir& dir,
                         const std::string& keys, const std::vector<std::string>& args) {
  return e2e::RunHeadlessInSetting(setting, EXPRPLOT_BIN, keys, args, dir.path());
}

void Tabulate(const e2e::TempDir& dir, const std::string& keys) {
  const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, keys + "\nvege\n", {}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

std::string GoldenPath(const std::string& name) {
  return std::string(E2E_GOLDEN_DIR) + "/exprplot/" + name;
}

// Compares a successful run's dumps with a golden file (UPDATE_GOLDEN=1 writes it).
void ExpectGolden(const e2e::HeadlessRun& run, const std::string& name) {
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  e2e::ExpectGoldenBytes(run.out, GoldenPath(name));
}

TEST(ExprplotLanguages, EachRunSpeaksOneLanguageOnStandardError) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool firstLineOnly;  // a usage error: the pointer to --help after it is the command line's
    std::string hungarian;
    std::string english;
  };
  // Each command line has one thing wrong: the size 1x1 is below the minimum of 16 while jo.tmp is
  // sound, and the export fails on its folder only.
  const Case cases[] = {
      {"a usage error",
       {"--size", "1x1", "--svg", "a.svg", "jo.tmp"},
       true,
       "exprplot: a --size SZÉLESSÉGxMAGASSÁG alakú értéket vár, mindkettőt 16 és 10000 között, "
       "nem ezt: '1x1'",
       "exprplot: --size wants WIDTHxHEIGHT, each 16 to 10000, not '1x1'"},
      {"an unreadable file",
       {"nincs.tmp"},
       false,
       "exprplot: nincs.tmp: nem nyitható meg (nincs ilyen fájl)\n",
       "exprplot: nincs.tmp: cannot be opened (no such file)\n"},
      {"a bad work file",
       {"rossz.tmp"},
       false,
       "exprplot: rossz.tmp, 1. sor: a fájl üres\n",
       "exprplot: rossz.tmp, line 1: the file is empty\n"},
      {"an export's failure, with the C library's reason",
       {"--svg", "nincs/ki.svg", "jo.tmp"},
       false,
       "exprplot: nincs/ki.svg nem írható: Nincs ilyen fájl vagy könyvtár\n",
       "exprplot: cannot write nincs/ki.svg: No such file or directory\n"},
  };
  e2e::TempDir dir;
  Tabulate(dir, "x*x\n-1\n1\n5\n");
  // Renamed so that it cannot be mistaken for a default work file: each case names the file it
  // means.
  ASSERT_EQ(std::rename(dir.File("munka1.tmp").c_str(), dir.File("jo.tmp").c_str()), 0);
  dir.Write("rossz.tmp", "");
  for (const e2e::LanguageSetting& setting : e2e::kLanguageSettings) {
    SCOPED_TRACE(setting.Name());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const e2e::HeadlessRun run = RunPlot(setting, dir, kEscape, c.args);
      EXPECT_NE(run.exitCode, 0);
      EXPECT_EQ(run.out, "");
      // Messages go by `hungarian` alone; EnglishScreens() plays no part, as nothing is drawn.
      const std::string& expected = setting.hungarian ? c.hungarian : c.english;
      // FirstLine drops the line end, which is why the usage error's texts above have none while
      // the others end in one. The others are compared whole, so a second line would fail.
      EXPECT_EQ(c.firstLineOnly ? e2e::FirstLine(run.err) : run.err, expected);
    }
    const e2e::HeadlessRun help = RunPlot(setting, dir, "", {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(e2e::FirstLine(help.out), setting.hungarian
                                            ? "Használat: exprplot [--lang hu|en] [FÁJL]"
                                            : "Usage: exprplot [--lang hu|en] [FILE]");
  }
}

TEST(ExprplotLanguages, TheScreenIsHungarianInEveryLocaleAndEnglishOnRequest) {
  // Two directories, since with both work files in one exprplot would show only the newer, and
  // neither run names its file.
  e2e::TempDir interval, grid;
  Tabulate(interval, "x*x\n-1\n1\n41\n");
  Tabulate(grid, "X*Y\n-1\n1\n30\n-1\n1\n30\n");
  const std::vector<std::string> gridRanges{"--x", "-1:1", "--y", "-1:1"};
  for (const e2e::LanguageSetting& setting : e2e::kLanguageSettings) {
    SCOPED_TRACE(setting.Name());
    const bool english = setting.EnglishScreens();
    // These are the tabulations and keys of the headless tests, so the Hungarian screens are held
    // to the same golden files, whatever the locale.
    ExpectGolden(RunPlot(setting, interval, kRight + kEnd + kEscape, {}),
                 english ? "parabola_english.out" : "parabola.out");
    ExpectGolden(RunPlot(setting, grid, kRight + kEscape, gridRanges),
                 english ? "grid_english.out" : "grid.out");
  }
}

TEST(ExprplotLanguages, TheDataAndTheExportsReadTheSameInEveryLanguage) {
  e2e::TempDir dir;
  // Unequal counts, 4 by 3, and unequal ranges, so that x and y cannot be swapped unnoticed.
  Tabulate(dir, "X*Y\n-1\n1\n4\n-2\n2\n3\n");
  // Any entry could be the reference: the loop below goes through all of them, and equality with
  // one means equality among all.
  const e2e::LanguageSetting& reference = e2e::kLanguageSettings[1];
  const e2e::HeadlessRun table = RunPlot(reference, dir, "", {"--tsv"});
  // The reference has to be a real result before it is compared with; otherwise two runs that both
  // failed with empty output would count as equal. The search for the closing tag does the same
  // for the drawing.
  ASSERT_EQ(table.exitCode, 0) << table.err;
  ASSERT_EQ(RunPlot(reference, dir, "", {"--svg", "reference.svg", "--x", "-1:1"}).exitCode, 0);
  const std::string svg = dir.Read("reference.svg");
  ASSERT_NE(svg.find("</svg>"), std::string::npos);
  for (const e2e::LanguageSetting& setting : e2e::kLanguageSettings) {
    SCOPED_TRACE(setting.Name());
    EXPECT_EQ(RunPlot(setting, dir, "", {"--tsv"}).out, table.out);
    const e2e::HeadlessRun exported = RunPlot(setting, dir, "", {"--svg", "ki.svg", "--x", "-1:1"});
    // Each setting writes ki.svg anew. Without this ASSERT, a failed export would leave the
    // previous setting's file to be compared, and the test would pass on it.
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(dir.Read("ki.svg"), svg);
  }
}

}  // namespace
