// The texts an export hands to PLplot stay within what each driver takes: a given title at the
// limit of SVG, PNG and PDF is drawn, one past it is a usage error, for a curve, a shaded map and
// a surface alike; the default title is the work file's base name, whatever its path.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "exprplot_svg_texts.h"
#include "harness/headless.h"

namespace {

std::string Repeat(std::string_view text, std::size_t times) {
  std::string repeated;
  for (std::size_t k = 0; k < times; ++k) repeated += text;
  return repeated;
}

// Work files as exprcalc writes them: a curve of 3 points and a 2 x 2 grid.
constexpr std::string_view kInterval =
    "3\r\n 0.0000000000E+00\r\n 1.0000000000E+00\r\n 5.0000000000E-01\r\n 2.0000000000E+00\r\n"
    " 1.0000000000E+00\r\n-1.0000000000E+00\r\n";
constexpr std::string_view kGrid =
    "2\r\n2\r\n 0.0000000000E+00\r\n 1.0000000000E+00\r\n 2.0000000000E+00\r\n"
    " 3.0000000000E+00\r\n";

using e2e::SvgTexts;

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  for (const std::string& each : texts) {
    if (each == text) return true;
  }
  return false;
}

struct Kind {
  const char* name;
  const char* file;
  std::vector<std::string> options;
};

struct Driver {
  const char* option;
  const char* output;
  const char* shownName;
  std::string atLimit;  // a title just within the limit
  std::string pastLimit;
  const char* unit;
  std::size_t pastRoom;
  std::size_t limit;
};

TEST(ExprplotTitleLimits, EachDriverAndKindTakesTheLimitAndRefusesOneMore) {
  const std::vector<Kind> kinds = {
      {"curve", "munka1.tmp", {}},
      {"shaded map", "munka2.tmp", {}},
      {"surface", "munka2.tmp", {"--surface"}},
  };
  // SVG counts code points of the escaped text ('#' twice); PNG and PDF count markup bytes
  // ("&" five, "é" two).
  const std::vector<Driver> drivers = {
      {"--svg", "ki.svg", "SVG", Repeat("#", 510) + "é#a", Repeat("#", 512) + "a",
       "characters (each # counts twice)", 1025, 1024},
      {"--png", "ki.png", "PNG", Repeat("é", 2441), Repeat("é", 2441) + "a",
       "bytes of UTF-8 (each of < > & counts 5)", 4883, 4882},
      {"--pdf", "ki.pdf", "PDF", Repeat("&", 976) + "é", Repeat("&", 976) + "é#",
       "bytes of UTF-8 (each of < > & counts 5)", 4883, 4882},
  };
  e2e::TempDir dir;
  dir.Write("munka1.tmp", std::string(kInterval));
  dir.Write("munka2.tmp", std::string(kGrid));
  for (const Kind& kind : kinds) {
    for (const Driver& driver : drivers) {
      SCOPED_TRACE(std::string(kind.name) + " " + driver.option);
      std::vector<std::string> args = {driver.option, driver.output, "--title", driver.atLimit};
      args.insert(args.end(), kind.options.begin(), kind.options.end());
      args.push_back(kind.file);
      e2e::HeadlessRun run = e2e::RunHeadless(EXPRPLOT_BIN, "", args, dir.path());
      ASSERT_EQ(run.exitCode, 0) << run.err;
      struct stat status {};
      ASSERT_EQ(stat(dir.File(driver.output).c_str(), &status), 0);
      EXPECT_GT(status.st_size, 1000);
      if (std::string_view(driver.option) == "--svg") {
        EXPECT_TRUE(Contains(SvgTexts(dir.File(driver.output)), driver.atLimit))
            << "the whole title is drawn";
      }
      unlink(dir.File(driver.output).c_str());

      args[3] = driver.pastLimit;
      run = e2e::RunHeadless(EXPRPLOT_BIN, "", args, dir.path());
      EXPECT_EQ(run.exitCode, 64);
      EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
                std::string("exprplot: --title is too long for ") + driver.shownName + ": " +
                    std::to_string(driver.pastRoom) + " " + driver.unit + ", at most " +
                    std::to_string(driver.limit) + "\n");
      EXPECT_NE(stat(dir.File(driver.output).c_str(), &status), 0) << "no file is written";
    }
  }
}

// A path of `depth` directories of `name`, made in `dir`, ending in the work file; relative to
// `dir`.
std::string MakeDeepPath(const e2e::TempDir& dir, const std::string& name, int depth,
                         std::string_view content) {
  std::string relative;
  for (int level = 0; level < depth; ++level) {
    relative += name + "/";
    EXPECT_EQ(mkdir(dir.File(relative).c_str(), 0755), 0);
  }
  relative += "munka1.tmp";
  dir.Write(relative, std::string(content));
  return relative;
}

TEST(ExprplotTitleLimits, TheDefaultTitleIsTheWorkFilesBaseNameHoweverLongThePath) {
  e2e::TempDir dir;
  // 6 x 201 characters, beyond SVG's 1024.
  const std::string path = MakeDeepPath(dir, Repeat("d", 200), 6, kInterval);
  e2e::HeadlessRun run = e2e::RunHeadless(EXPRPLOT_BIN, "", {"--svg", "ki.svg", path}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> texts = SvgTexts(dir.File("ki.svg"));
  EXPECT_TRUE(Contains(texts, "munka1.tmp"));
  for (const std::string& text : texts) EXPECT_EQ(text.find("ddd"), std::string::npos) << text;

  // "&" takes five bytes of the cairo driver's markup: 4 x 201 of them are beyond 4882.
  const std::string ampersands = MakeDeepPath(dir, Repeat("&", 200), 4, kInterval);
  for (const char* option : {"--png", "--pdf", "--svg"}) {
    SCOPED_TRACE(option);
    run = e2e::RunHeadless(EXPRPLOT_BIN, "", {option, "ki.out", ampersands}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
  }
  run = e2e::RunHeadless(EXPRPLOT_BIN, "", {"--svg", "ki.svg", "--title", "saját", ampersands},
                         dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(SvgTexts(dir.File("ki.svg")), "saját")) << "--title still wins";
}

}  // namespace
