// consoledemo run headless: keys piped in, dumps compared byte for byte, the end of input, the
// keyboard break and a run-time error.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "harness/headless.h"

namespace {

std::string Golden(const std::string& name) {
  return e2e::ReadFileBytes(std::string(E2E_GOLDEN_DIR) + "/console/" + name);
}

// Rows count from 1 as on the screen: row 1 is the frame's top edge. The dump must have the row
// asked for.
std::string RowOf(const std::string& dump, int row) {
  return e2e::DumpRows(dump)[row];
}

// The name, edited with DEL, Esc and a refused Tab; Enter for the notice; F1, x, F12 and q.
constexpr char kSessionKeys[] = "Pet\x7fter\x1bPéter\t\n\r\n\0;x\0\x86q";
// The length is passed because the keys hold zero bytes, where a plain C string would end; the 1
// taken off is the literal's own terminator.
const std::string kSession(kSessionKeys, sizeof kSessionKeys - 1);

TEST(ConsoleHeadless, ASessionGivesTheGoldenDumps) {
  const e2e::HeadlessRun run = e2e::RunHeadless(CONSOLEDEMO_BIN, kSession);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, Golden("session.out"));
  // This must hold before dumps 0, 1 and 5 are indexed below. A key sent as a zero and a second
  // byte counts as one wait, not two.
  ASSERT_EQ(run.dumps.size(), 6u)
      << "one per ReadKeyCode wait (notice and four keys), one at the end";
  for (const std::string& dump : run.dumps) {
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 24);
  }
  EXPECT_EQ(RowOf(run.dumps[0], 1).substr(0, 3), "╔");
  EXPECT_EQ(RowOf(run.dumps[0], 11),
            "║                     Nyomjon meg egy billentyût!"
            "                              ║");
  EXPECT_EQ(RowOf(run.dumps[1], 11), "║" + std::string(78, ' ') + "║")
      << "the notice is gone after its key";
  EXPECT_EQ(RowOf(run.dumps[1], 12).rfind("║ Név: Péter   ", 0), 0u);
  // The length is in bytes: 3 for the frame, 48 spaces and 12 for the text, whose á takes two,
  // make 63. The text thus starts in column 50.
  EXPECT_EQ(RowOf(run.dumps[5], 23).substr(0, 63), "║" + std::string(48, ' ') + "viszlát CON");
}

TEST(ConsoleHeadless, TheEndOfInputIsABreakAndKeepsFilesWrittenBefore) {
  struct Case {
    const char* name;
    std::string input;
    std::size_t dumps;
  };
  // The second case dumps at the notice, at a, at b and at the wait that meets the end of input:
  // four.
  const Case cases[] = {
      {"end of input at the notice", "Anna\n", 1},
      {"end of input after two keys", "Anna\n\nab", 4},
      {"Ctrl-C at the notice",
       "Anna\n\x03"
       "more",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, so a name.txt left by the one before cannot satisfy the
    // check.
    e2e::TempDir dir;
    const e2e::HeadlessRun run =
        e2e::RunHeadless(CONSOLEDEMO_BIN, c.input, {"name.txt"}, dir.path());
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.dumps.size(), c.dumps) << "no dump at the end: the screen did not change";
    EXPECT_EQ(dir.Read("name.txt"), "Anna\r\n");
  }
}

// Reading the name makes no dump of its own, so the single dump is the one made at the end, with
// the unfinished name still on the screen.
TEST(ConsoleHeadless, AnEndOfInputInTheLineEditorGivesOneLastDump) {
  const e2e::HeadlessRun run = e2e::RunHeadless(CONSOLEDEMO_BIN, "Ann");
  EXPECT_EQ(run.exitCode, 255);
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(RowOf(run.dumps[0], 12), "║ Név: Ann" + std::string(69, ' ') + "║");
  EXPECT_EQ(run.out.substr(run.out.size() - 2), "\f\n");
}

TEST(ConsoleHeadless, ARunTimeErrorEndsWithOneLineOnStandardError) {
  e2e::TempDir dir;
  const e2e::HeadlessRun run =
      e2e::RunHeadless(CONSOLEDEMO_BIN, "Anna\n", {dir.File("missing/name.txt")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "consoledemo: run-time error: creating " + dir.File("missing/name.txt") +
                         ": No such file or directory\n");
  // The file is created before the notice is shown, so this dump comes from the end of the run and
  // not from a key wait.
  EXPECT_EQ(run.dumps.size(), 1u);
}

TEST(ConsoleHeadless, InputLeftUnreadAtTheEndDoesNotDisturbTheRun) {
  const std::string input = "Anna\n\nq" + std::string(1 << 20, 'z');  // far more than a pipe holds
  const e2e::HeadlessRun run = e2e::RunHeadless(CONSOLEDEMO_BIN, input);
  EXPECT_EQ(run.exitCode, 0);
  // The notice, the wait that reads q, and the end after the farewell text.
  EXPECT_EQ(run.dumps.size(), 3u);
}

}  // namespace
