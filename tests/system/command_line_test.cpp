// The shared command line: which words are options, their arguments and operands, "--", and the
// texts of --help, --version and a usage error.
#include "system/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "system/messages.h"
#include "tests/support/english_messages.h"

namespace {

[[maybe_unused]] const bool kEnglish = testsupport::PinEnglishMessages();

constexpr con::ProgramText kProgram{"prog", "Usage: prog [-e EXPR] [NAME=VALUE ...]\n",
                                    "Options.\n"};
constexpr con::OptionDefinition kOptions[] = {
    {"--expression", "-e", 1, "EXPR"},
    {"--interval", "", 3, "START END POINTS"},
    {"--polish", "-p", 0, ""},
};

// What a scan gave: its exit code (none: go on), the command line, and what it wrote on the two
// standard channels.
struct Scan {
  std::optional<int> code;
  con::CommandLine line;
  std::string out;
  std::string err;
};

// Runs the scan over `words` (after the program's path) with descriptors 1 and 2 caught in files.
Scan RunScan(std::initializer_list<const char*> words) {
  std::vector<std::string> storage{"/usr/bin/prog"};
  for (const char* word : words) storage.emplace_back(word);
  std::vector<char*> argv;
  for (std::string& word : storage) argv.push_back(word.data());
  argv.push_back(nullptr);

  std::fflush(nullptr);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int savedOut = dup(1);
  const int savedErr = dup(2);
  dup2(fileno(out), 1);
  dup2(fileno(err), 2);
  Scan scan;
  scan.code = con::ScanCommandLine(kProgram, kOptions, static_cast<int>(argv.size()) - 1,
                                   argv.data(), scan.line);
  dup2(savedOut, 1);
  dup2(savedErr, 2);
  close(savedOut);
  close(savedErr);
  for (auto [file, text] : {std::pair{out, &scan.out}, std::pair{err, &scan.err}}) {
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text->push_back(static_cast<char>(c));
    std::fclose(file);
  }
  return scan;
}

TEST(CommandLine, OptionsTakeTheirArgumentsWhateverTheyLookLike) {
  const Scan scan = RunScan({"A=1", "--interval", "-1", "1", "5", "-e", "-", "B=2", "-p"});
  ASSERT_FALSE(scan.code);
  ASSERT_EQ(scan.line.options.size(), 3u);
  EXPECT_EQ(scan.line.options[0].name, "--interval");
  EXPECT_EQ(scan.line.options[0].arguments, (std::vector<std::string>{"-1", "1", "5"}));
  EXPECT_EQ(scan.line.options[1].name, "--expression");
  EXPECT_EQ(scan.line.options[1].arguments, std::vector<std::string>{"-"});
  EXPECT_TRUE(scan.line.Has("--polish"));
  EXPECT_EQ(scan.line.operands, (std::vector<std::string>{"A=1", "B=2"}));
  EXPECT_TRUE(scan.out.empty());
  EXPECT_TRUE(scan.err.empty());
}

TEST(CommandLine, DoubleDashEndsTheOptionsAndALoneDashIsAnOperand) {
  const Scan scan = RunScan({"-", "--", "-x", "--help"});
  ASSERT_FALSE(scan.code);
  EXPECT_TRUE(scan.line.options.empty());
  EXPECT_EQ(scan.line.operands, (std::vector<std::string>{"-", "-x", "--help"}));
  // The vector con::Start takes: the path, then the operands, then a null pointer.
  con::CommandLine line = scan.line;
  const std::vector<char*> vector = line.OperandVector();
  ASSERT_EQ(vector.size(), 5u);
  EXPECT_STREQ(vector[0], "/usr/bin/prog");
  EXPECT_STREQ(vector[2], "-x");
  EXPECT_EQ(vector[4], nullptr);
}

TEST(CommandLine, LongOptionTakesItsOneArgumentAfterAnEqualsSign) {
  const Scan scan = RunScan({"--expression=2+3"});
  ASSERT_FALSE(scan.code);
  ASSERT_NE(scan.line.Find("--expression"), nullptr);
  EXPECT_EQ(scan.line.Find("--expression")->arguments, std::vector<std::string>{"2+3"});
}

TEST(CommandLine, HelpAndVersionPrintOnStandardOutputAndTheFirstOneDecides) {
  const Scan help = RunScan({"--help", "--version", "--bogus"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out, "Usage: prog [-e EXPR] [NAME=VALUE ...]\n\nOptions.\n");
  EXPECT_TRUE(help.err.empty());

  const Scan shortHelp = RunScan({"A=1", "-h", "--version"});
  EXPECT_EQ(shortHelp.code, 0);
  EXPECT_EQ(shortHelp.out, help.out);

  const Scan version = RunScan({"A=1", "--version", "-h"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "prog " + std::string(con::ProjectVersion()) + "\n");
  EXPECT_FALSE(con::ProjectVersion().empty());
}

// Each usage error: one line naming the fault, then the pointer to --help (not the synopsis), on
// standard error; exit code 64.
TEST(CommandLine, UsageErrorsGiveOneLineAndAPointerToHelp) {
  struct Row {
    const char* name;
    std::initializer_list<const char*> words;
    std::string firstLine;
  };
  const Row rows[] = {
      {"unknown long option", {"--bogus", "--help"}, "prog: unknown option '--bogus'"},
      {"unknown short option", {"A=1", "-x"}, "prog: unknown option '-x'"},
      {"short options do not cluster", {"-pe", "1"}, "prog: unknown option '-pe'"},
      {"too few arguments",
       {"--interval", "1", "2"},
       "prog: option '--interval' needs START END POINTS"},
      {"argument on a flag", {"--polish=yes"}, "prog: option '--polish' takes no argument"},
      {"value on --help", {"--help=all"}, "prog: option '--help' takes no argument"},
      {"-h takes no value either", {"-h=all"}, "prog: unknown option '-h=all'"},
      {"an unknown language", {"--lang", "de"}, "prog: --lang takes hu or en, not 'de'"},
      {"a language written otherwise",
       {"-e", "1", "--lang=HU"},
       "prog: --lang takes hu or en, not 'HU'"},
      {"no language", {"--lang"}, "prog: option '--lang' needs LANGUAGE"},
      {"equals sign on three arguments",
       {"--interval=1"},
       "prog: option '--interval' takes its arguments as separate words"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Scan scan = RunScan(row.words);
    EXPECT_EQ(scan.code, con::kUsageExitCode);
    EXPECT_TRUE(scan.out.empty());
    EXPECT_EQ(scan.err, row.firstLine + "\nTry 'prog --help' for more.\n");
  }
}

// --lang is every program's: it chooses the languages before anything is printed and is no option
// the program sees. Each case runs in a child, as the choice holds for the whole process.
TEST(CommandLine, LangChoosesTheLanguagesWhereverItStands) {
  struct Row {
    std::initializer_list<const char*> words;
    con::Language language;
  };
  const Row rows[] = {
      {{"--lang", "en", "-e", "1"}, con::Language::lgEnglish},
      {{"-e", "1", "--lang=hu"}, con::Language::lgHungarian},
      {{"--lang", "hu", "--lang", "en"}, con::Language::lgEnglish},
  };
  for (const Row& row : rows) {
    const pid_t child = fork();
    if (child == 0) {
      const Scan scan = RunScan(row.words);
      const bool held = !scan.code && con::ScreenLanguage() == row.language &&
                        con::MessageLanguage() == row.language && !scan.line.Has("--lang");
      _exit(held ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << *row.words.begin();
  }
}

}  // namespace
