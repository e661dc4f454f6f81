// exprlex and exprpfx with keys typed at once after Esc, in a pseudo-terminal and headless: at
// each kind of key wait of the stages (a notice, a file warning, a file that cannot be opened,
// the final screen) and in their line input, Esc is the Esc key and the keys after it are keys of
// their own.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "harness/headless.h"
#include "harness/pty.h"

namespace {

const std::string kTokens = "1 X\r\n2 +\r\n0 1\r\n";
const std::string kPolish = "1 X\r\n0 1\r\n2 +\r\n";

struct Case {
  const char* name;
  const char* program;
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> files;  // written before the run
  std::string keys;                                        // sent in one piece
  int exitCode;
  std::vector<std::pair<std::string, std::string>> expected;  // files after the run
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"exprlex: Esc as the key of a notice, the next notice's key and the line at once after it",
       EXPRLEX_BIN,
       {"missing.txt"},
       {},
       "\x1bk1+2\x1bx+1\r\x1b",
       0,
       {{"lexKif.txt", kTokens}}},
      {"exprlex: Esc as the key of a notice, then at once the warning's key",
       EXPRLEX_BIN,
       {"in.txt"},
       {{"in.txt", "x+1\r\n"}, {"lexKif.txt", "old\r\n"}},
       "\x1bkq",
       0,
       {{"lexKif.txt", kTokens}}},
      {"exprlex: Esc at the warning gives up, whatever follows it",
       EXPRLEX_BIN,
       {},
       {{"lexKif.txt", "old\r\n"}},
       "x+1\r\x1bk\r",
       1,
       {{"lexKif.txt", "old\r\n"}}},
      {"exprpfx: Esc at a file that cannot be opened gives up, whatever follows it",
       EXPRPFX_BIN,
       {},
       {},
       "\x1bk",
       1,
       {}},
      {"exprpfx: Esc as the key of a notice, then at once the warning's key",
       EXPRPFX_BIN,
       {"in.txt"},
       {{"in.txt", ""}, {"lexKif.txt", kTokens}, {"pfKif.txt", "old\r\n"}},
       "\x1bk",
       0,
       {{"pfKif.txt", kPolish}}},
  };
  return cases;
}

void PrepareFiles(const e2e::TempDir& dir, const Case& c) {
  for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
}

void ExpectFiles(const e2e::TempDir& dir, const Case& c) {
  for (const auto& [name, bytes] : c.expected) EXPECT_EQ(dir.Read(name), bytes) << name;
  if (c.exitCode != 0) {
    EXPECT_FALSE(dir.Exists("pfKif.txt")) << "nothing written on giving up";
  }
}

TEST(PipelineEscPty, KeysRightAfterEscAreKeysOfTheirOwn) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    PrepareFiles(dir, c);
    e2e::PtySession session(c.program, c.args, dir.path());
    ASSERT_TRUE(session.WaitForKeyWait()) << session.ScreenText();
    session.Send(c.keys);
    EXPECT_EQ(session.WaitExit(), c.exitCode) << session.ScreenText();
    ExpectFiles(dir, c);
  }
}

TEST(PipelineEscHeadless, KeysRightAfterEscAreKeysOfTheirOwn) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    PrepareFiles(dir, c);
    const e2e::HeadlessRun run = e2e::RunHeadless(c.program, c.keys, c.args, dir.path());
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    ExpectFiles(dir, c);
  }
}

}  // namespace
