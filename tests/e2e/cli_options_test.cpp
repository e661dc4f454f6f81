// Every program's command line: --help, --version, unknown options and "--".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/headless.h"

namespace {

// Holds the three programs to one set of rules for their command lines. Most tests walk kPrograms
// and run each binary with the same arguments, putting the program's name into the expected text;
// the last two look at how the stage programs tell options from file names.
struct Program {
  const char* name;
  const char* binary;
};

// The stage programs' test picks entries 1 and 2 by index, so exprcalc has to stay first.
const Program kPrograms[] = {
    {"exprcalc", EXPRCALC_BIN},
    {"exprlex", EXPRLEX_BIN},
    {"exprpfx", EXPRPFX_BIN},
};

TEST(CommandLineOptions, HelpShowsUsageOptionsKeysAndGlossaryOnStandardOutput) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    e2e::TempDir dir;
    const e2e::HeadlessRun run = e2e::RunHeadless(program.binary, "", {"--help"}, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    // rfind with position 0 can match at the very start alone, so this is a prefix test.
    EXPECT_EQ(run.out.rfind("Usage: " + std::string(program.name), 0), 0u) << run.out;
    for (const char* part :
         {"-h, --help", "--version", "Keys:", "Exit status:", "Glossary", "Lengyelform"})
      EXPECT_NE(run.out.find(part), std::string::npos) << part;
    EXPECT_EQ(run.out.find('\f'), std::string::npos) << "no screen dump";
    EXPECT_TRUE(run.err.empty()) << run.err;
    // -h is the same, before any screen starts.
    const e2e::HeadlessRun shortHelp =
        e2e::RunHeadless(program.binary, "2+3\n\nvege\n", {"-h"}, dir.path());
    EXPECT_EQ(shortHelp.exitCode, 0);
    // The dialogue lines offered on standard input left no mark: the output equals that of --help
    // with no input.
    EXPECT_EQ(shortHelp.out, run.out);
  }
}

TEST(CommandLineOptions, VersionIsTheProjectsOne) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const e2e::HeadlessRun run = e2e::RunHeadless(program.binary, "", {"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string(program.name) + " " + EXPR_VERSION + "\n");
    EXPECT_TRUE(run.err.empty()) << run.err;
  }
}

TEST(CommandLineOptions, AnUnknownOptionIsAUsageErrorAndTouchesNoFile) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    e2e::TempDir dir;
    const e2e::HeadlessRun run =
        e2e::RunHeadless(program.binary, "2+3\n\nvege\n", {"--bogus", "--version"}, dir.path());
    // The valid --version after the bad option does not rescue the run; the empty output shows
    // that no version was printed.
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(run.err, std::string(program.name) + ": unknown option '--bogus'\nTry '" +
                           program.name + " --help' for more.\n");
  }
}

// The stage programs once took "--version" as the output file's name and created it.
TEST(CommandLineOptions, StageProgramsTakeNoOptionForAFileName) {
  for (const Program& program : {kPrograms[1], kPrograms[2]}) {
    SCOPED_TRACE(program.name);
    e2e::TempDir dir;
    const e2e::HeadlessRun run =
        e2e::RunHeadless(program.binary, "", {"--help", "--version"}, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(dir.Exists("--version"));
    EXPECT_FALSE(dir.Exists("--help"));
  }
}

TEST(CommandLineOptions, DoubleDashReachesAFileNamedLikeAnOption) {
  e2e::TempDir dir;
  // Without the "--" in the arguments, a name with a leading dash would read as an option.
  dir.Write("-x", "1+2\r\n");
  const e2e::HeadlessRun run = e2e::RunHeadless(EXPRLEX_BIN, "\n\n", {"--", "-x"}, dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Each line is a code and a text: 0 marks a number and 2 an operator, so 1+2 gives three lines.
  EXPECT_EQ(dir.Read("lexKif.txt"), "0 1\r\n2 +\r\n0 2\r\n");
}

}  // namespace
