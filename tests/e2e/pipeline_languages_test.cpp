// The stages' two channels: the messages (help, usage, the trace's and the run-time errors' lines)
// speak one language per run, --lang's or the locale's; the screens (titles, prompts, listings,
// warnings, the notice box) are Hungarian in every locale and English only with --lang en; the
// token files keep their bytes in every language.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/golden.h"
#include "harness/headless.h"
#include "harness/locale_run.h"

namespace {

// The expected token bytes for every language setting: neither the class digits nor the names are
// translated.
const std::string kExampleTokens = "2 SIN\r\n2 (\r\n1 X\r\n2 )\r\n2 +\r\n0 2\r\n2 *\r\n2 PI\r\n";
const std::string kExamplePolish = "1 X\r\n2 SIN\r\n0 2\r\n2 PI\r\n2 *\r\n2 +\r\n";

// Gives the path and not the contents, because the comparison may also have to write the file.
std::string GoldenPath(const std::string& name) {
  return std::string(E2E_GOLDEN_DIR) + "/pipeline/" + name;
}

// Compares a run's dumps with a golden file (UPDATE_GOLDEN=1 writes it).
void ExpectGolden(const e2e::HeadlessRun& run, const std::string& name) {
  e2e::ExpectGoldenBytes(run.out, GoldenPath(name));
}

// The language of these lines follows setting.hungarian alone. The screens go by
// setting.EnglishScreens() instead, so a run can have English messages and Hungarian screens.
TEST(PipelineLanguages, EachRunSpeaksOneLanguageOnStandardError) {
  struct Case {
    const char* name;
    const char* binary;
    std::vector<std::string> args;
    bool firstLineOnly;  // a usage error: the pointer to --help after it is the command line's
    std::string hungarian;
    std::string english;
  };
  // With firstLineOnly the expected text has no line end, as FirstLine gives it; the last case
  // compares all of standard error, newline included, so nothing else may be printed there.
  const Case cases[] = {
      {"an option without --trace",
       EXPRPFX_BIN,
       {"--json"},
       true,
       "exprpfx: a(z) '--json' opció csak a --trace mellett adható meg",
       "exprpfx: option '--json' needs --trace"},
      {"a file name with --trace",
       EXPRPFX_BIN,
       {"--trace", "x"},
       true,
       "exprpfx: a --trace mellé nem adható fájlnév (argumentum: 'x')",
       "exprpfx: --trace takes no file names (argument 'x')"},
      {"an unreadable token file, with the C library's reason",
       EXPRPFX_BIN,
       {"--trace"},
       false,
       "exprpfx: lexKif.txt nem olvasható: Nincs ilyen fájl vagy könyvtár\n",
       "exprpfx: cannot read lexKif.txt: No such file or directory\n"},
  };
  // Unlike the usage errors, help that was asked for goes to standard output and exits with 0.
  const struct {
    const char* binary;
    std::string hungarian;
    std::string english;
  } helps[] = {
      {EXPRLEX_BIN, "Használat: exprlex [--lang hu|en] [--] [BEMENET [KIMENET]]",
       "Usage: exprlex [--lang hu|en] [--] [INPUT [OUTPUT]]"},
      {EXPRPFX_BIN, "Használat: exprpfx [--lang hu|en] [--] [BEMENET [KIMENET]]",
       "Usage: exprpfx [--lang hu|en] [--] [INPUT [OUTPUT]]"},
  };
  // All settings share this directory, and it has to stay without a lexKif.txt: the last case
  // expects the "no such file" reason.
  e2e::TempDir dir;
  for (const e2e::LanguageSetting& setting : e2e::kLanguageSettings) {
    SCOPED_TRACE(setting.Name());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const e2e::HeadlessRun run =
          e2e::RunHeadlessInSetting(setting, c.binary, "", c.args, dir.path());
      EXPECT_NE(run.exitCode, 0);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(c.firstLineOnly ? e2e::FirstLine(run.err) : run.err,
                setting.hungarian ? c.hungarian : c.english);
    }
    for (const auto& help : helps) {
      const e2e::HeadlessRun run =
          e2e::RunHeadlessInSetting(setting, help.binary, "", {"--help"}, dir.path());
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(e2e::FirstLine(run.out), setting.hungarian ? help.hungarian : help.english);
    }
    // A run-time error of the dialogue: what failed and why, after the end sequence's own words.
    e2e::TempDir full;
    // The failing token file gets a directory of its own, since in the shared one it would be
    // found by the next setting's run without a token file.
    full.Write("in.txt", "x\r\n");
    ASSERT_EQ(symlink("/dev/full", full.File("lexKif.txt").c_str()), 0);
    const e2e::HeadlessRun failed =
        e2e::RunHeadlessInSetting(setting, EXPRLEX_BIN, "kkk", {"in.txt"}, full.path());
    EXPECT_EQ(failed.exitCode, 2);
    // The text names the closing of the file as the step that fails, and the reason after it is
    // the C library's message for a full device in the run's language.
    const std::string what = setting.hungarian
                                 ? ": lexKif.txt lezárása: Nincs több hely a lemezen\n"
                                 : ": closing lexKif.txt: No space left on device\n";
    EXPECT_TRUE(failed.err.ends_with(what)) << failed.err;
  }
}

TEST(PipelineLanguages, TheScreensAreHungarianInEveryLocaleAndEnglishOnRequest) {
  struct Case {
    const char* name;
    const char* binary;
    std::vector<std::string> args;
    std::string keys;
    bool tokenFileThere;  // lexKif.txt holds the example's tokens before the run
    bool polishFileThere;
    int exitCode;
    const char* golden;  // pipeline/NAME.out, and NAME_english.out with --lang en
  };
  // The keys follow each dialogue in order. "kksin(x)+2*pi\nk\n" is two notices, the typed line,
  // the key that accepts the overwriting and the final key; "kkkk" is three notices and the final
  // key. In the open failure "k" tries again and Esc gives up with exit code 1.
  const Case cases[] = {
      {"the example", EXPRLEX_BIN, {}, "sin(x)+2*pi\n\n", false, false, 0, "exprlex_example"},
      {"the notices of a missing input and an overwritten token file",
       EXPRLEX_BIN,
       {"missing.txt"},
       "kksin(x)+2*pi\nk\n",
       true,
       false,
       0,
       "exprlex_notices"},
      {"one file for input and output",
       EXPRLEX_BIN,
       {"in.txt", "in.txt"},
       "kkkk",
       false,
       false,
       0,
       "exprlex_same_file"},
      {"the run-time error notice",
       EXPRLEX_BIN,
       {"in.txt"},
       "kkk",
       false,
       false,
       2,
       "exprlex_run_time_error"},
      {"a token file that cannot be opened",
       EXPRPFX_BIN,
       {},
       "k\x1B",
       false,
       false,
       1,
       "exprpfx_open_failure"},
      {"an overwritten Polish file", EXPRPFX_BIN, {}, "k", true, true, 0, "exprpfx_overwrite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const e2e::LanguageSetting& setting : e2e::kLanguageSettings) {
      SCOPED_TRACE(setting.Name());
      e2e::TempDir dir;
      dir.Write("in.txt", "sin(x)+2*pi\r\n");
      if (c.tokenFileThere) dir.Write("lexKif.txt", kExampleTokens);
      if (c.polishFileThere) dir.Write("pfKif.txt", "old\r\n");
      // Exit code 2 also selects the setup: lexKif.txt becomes a link to the full device. Such a
      // case must leave tokenFileThere false, or the name is taken and symlink fails.
      if (c.exitCode == 2) {
        ASSERT_EQ(symlink("/dev/full", dir.File("lexKif.txt").c_str()), 0);
      }
      const e2e::HeadlessRun run =
          e2e::RunHeadlessInSetting(setting, c.binary, c.keys, c.args, dir.path());
      EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
      if (c.exitCode == 0) {
        EXPECT_EQ(run.err, "");
      }
      // All settings with Hungarian screens share one golden file, so a locale that changed a
      // screen would show up as a difference. When the golden files are being written, the
      // settings write the same file in turn, so only a normal run afterwards checks that they
      // agree.
      ExpectGolden(run,
                   std::string(c.golden) + (setting.EnglishScreens() ? "_english" : "") + ".out");
      // Runs that fail have no token file to compare. After exit code 2 the name still leads to
      // /dev/full, which gives zero bytes without end when read.
      if (c.exitCode != 0) continue;
      EXPECT_EQ(dir.Read("lexKif.txt"), kExampleTokens) << "the token file in every language";
      // The std::string makes this a comparison of the text; two char pointers would be compared
      // by address.
      if (c.binary == std::string(EXPRPFX_BIN)) {
        EXPECT_EQ(dir.Read("pfKif.txt"), kExamplePolish);
      }
    }
  }
}

}  // namespace
