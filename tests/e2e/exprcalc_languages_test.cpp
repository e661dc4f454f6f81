// The screens' language: the system's Hungarian screens byte for byte in every locale, the
// English ones with --lang en (golden dumps), and the work files the same in both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "harness/headless.h"

namespace {

const char* const kLocales[] = {"hu_HU.UTF-8", "C.UTF-8", "en_US.UTF-8"};

std::string GoldenPath(const std::string& name) {
  return std::string(E2E_GOLDEN_DIR) + "/exprcalc/" + name;
}

// Compares `out` with the golden file; EXPR_UPDATE_GOLDEN=1 writes it instead.
void ExpectGolden(const std::string& name, const std::string& out) {
  if (const char* update = std::getenv("EXPR_UPDATE_GOLDEN"); update && std::string(update) == "1")
    std::ofstream(GoldenPath(name), std::ios::binary) << out;
  EXPECT_EQ(out, e2e::ReadFileBytes(GoldenPath(name))) << name;
}

// A pass of each kind the dialogue has, with the golden dumps of its screens in each language.
struct Pass {
  const char* name;
  std::string keys;
  const char* hungarianGolden;  // nullptr: none
  const char* englishGolden;
};

const Pass kPasses[] = {
    {"a value", "2+3\n\nvege\n", "sum.out", "sum_en.out"},
    {"an interval", "x*x\n0\n1\n5\n\nvege\n", "interval.out", "interval_en.out"},
    {"a grid with a parameter", "a*x+y\n2\n0\n1\n2\n0\n1\n2\n\nvege\n", nullptr, "grid_en.out"},
    {"a refused expression", "sinn(x)\n\nvege\n", nullptr, "refused_en.out"},
    {"a faulted point", "1/x\n-1\n1\n3\n\nvege\n", nullptr, "fault_en.out"},
    {"no independent variable but a fault", "ln(a)\n0\n\nvege\n", nullptr, "log_en.out"},
};

TEST(ExprcalcLanguages, TheScreensAreTheSameInEveryLocaleAndEnglishOnlyOnRequest) {
  for (const Pass& pass : kPasses) {
    SCOPED_TRACE(pass.name);
    std::string hungarian, english, hungarianFile, englishFile;
    for (const char* locale : kLocales) {
      SCOPED_TRACE(locale);
      const e2e::Environment environment{{"LC_ALL", locale}};
      e2e::TempDir hungarianDir, englishDir;
      const e2e::HeadlessRun plain =
          e2e::RunHeadless(EXPRCALC_BIN, pass.keys, {}, hungarianDir.path(), environment);
      const e2e::HeadlessRun chosen = e2e::RunHeadless(EXPRCALC_BIN, pass.keys, {"--lang", "en"},
                                                       englishDir.path(), environment);
      EXPECT_EQ(plain.exitCode, 0) << plain.err;
      EXPECT_EQ(chosen.exitCode, 0) << chosen.err;
      EXPECT_EQ(plain.err, "");
      EXPECT_EQ(chosen.err, "");
      if (locale == kLocales[0]) {
        hungarian = plain.out;
        english = chosen.out;
        hungarianFile = hungarianDir.Read("munka1.tmp") + hungarianDir.Read("munka2.tmp");
        englishFile = englishDir.Read("munka1.tmp") + englishDir.Read("munka2.tmp");
        if (pass.hungarianGolden) ExpectGolden(pass.hungarianGolden, plain.out);
        ExpectGolden(pass.englishGolden, chosen.out);
      }
      EXPECT_EQ(plain.out, hungarian);
      EXPECT_EQ(chosen.out, english);
      EXPECT_EQ(hungarianDir.Read("munka1.tmp") + hungarianDir.Read("munka2.tmp"), hungarianFile);
      EXPECT_EQ(englishDir.Read("munka1.tmp") + englishDir.Read("munka2.tmp"), englishFile)
          << "the work files keep their bytes in every language";
      EXPECT_EQ(englishFile, hungarianFile);
    }
    EXPECT_NE(english, hungarian);
  }
}

// --lang hu under an English locale keeps the screens Hungarian: the golden dumps.
TEST(ExprcalcLanguages, LangHuUnderAnEnglishLocaleShowsTheHungarianScreens) {
  e2e::TempDir dir;
  const e2e::HeadlessRun run =
      e2e::RunHeadless(EXPRCALC_BIN, "x*x\n0\n1\n5\n\nvege\n", {"--lang", "hu"}, dir.path(),
                       {{"LC_ALL", "en_US.UTF-8"}});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, e2e::ReadFileBytes(GoldenPath("interval.out")));
}

}  // namespace
