// exprcalc with keys typed at once after Esc, in a pseudo-terminal and headless: Esc is the Esc key
// and every key after it is a key of its own, in the line editor and at the key wait; so is a
// typed character the code page lacks at the key wait.
#include <gtest/gtest.h>

#include <string>

#include "harness/headless.h"
#include "harness/pty.h"

namespace {

const std::string kStatus = "vege : Progam vége";
const std::string kKeyWait = "Nyomjon meg egy billentyût!";
const std::string kSide = "║";
const std::string kNine = "eredmény:=  9.0000000000E+00";
const std::string kFive = "eredmény:=  5.0000000000E+00";
const std::string kEuro = "€";  // not in code page 437

// The expression row with `line` after the prompt.
std::string EchoRow(const std::string& line) {
  return kSide + "----> " + line + std::string(72 - line.size(), ' ') + kSide;
}

// exprcalc in a pseudo-terminal, waiting for the first pass's line.
class ExprcalcEscPty : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session_.WaitForText(kStatus, e2e::kWaitMs, 25)) << session_.ScreenText();
    ASSERT_TRUE(session_.WaitForCursor(8, 4)) << session_.ScreenText();
    ASSERT_TRUE(session_.WaitForKeyWait()) << session_.ScreenText();
  }

  // Enters 2+3 and waits at the key wait after its result.
  void PassToTheKeyWait() {
    session_.Send("2+3\r");
    ASSERT_TRUE(session_.WaitForText(kKeyWait, e2e::kWaitMs, 25)) << session_.ScreenText();
    ASSERT_TRUE(session_.WaitForKeyWait());
    ASSERT_NE(session_.ScreenText().find(kFive), std::string::npos) << session_.ScreenText();
  }

  e2e::TempDir dir_;
  e2e::PtySession session_{EXPRCALC_BIN, {}, dir_.path()};
};

TEST_F(ExprcalcEscPty, EscRightBeforeKeysClearsTheLineAndTheKeysAreTyped) {
  session_.Send(
      "123\x1b"
      "abcd");
  ASSERT_TRUE(session_.WaitForKeyWait());
  EXPECT_EQ(session_.RowText(4), EchoRow("abcd")) << session_.ScreenText();
  // A sequence of a key the calculator does not know (Ctrl-Left) is dropped whole.
  session_.Send(
      "\x1b"
      "4+5\x1b[1;5D\r");
  ASSERT_TRUE(session_.WaitForText(kKeyWait, e2e::kWaitMs, 25)) << session_.ScreenText();
  ASSERT_TRUE(session_.WaitForKeyWait());
  EXPECT_EQ(session_.RowText(4), EchoRow("4+5"));
  EXPECT_NE(session_.ScreenText().find(kNine), std::string::npos) << session_.ScreenText();
}

TEST_F(ExprcalcEscPty, EscAtTheKeyWaitIsTheKeyAndTheNextLineIsWhole) {
  PassToTheKeyWait();
  session_.Send(
      "\x1b"
      "vege\r");
  EXPECT_EQ(session_.WaitExit(), 0) << session_.ScreenText();
}

TEST_F(ExprcalcEscPty, ACharacterThePageLacksIsAKeyAtTheKeyWait) {
  PassToTheKeyWait();
  session_.Send(kEuro + "vege\r");
  EXPECT_EQ(session_.WaitExit(), 0) << session_.ScreenText();
}

TEST(ExprcalcEscHeadless, EscAndACharacterThePageLacksAreKeysAndNothingAfterThemIsLost) {
  struct Case {
    const char* name;
    std::string keys;  // ending with the end word: the run ends with exit code 0
    std::string echo;  // the first pass's expression row
    std::string result;
  };
  const Case cases[] = {
      {"Esc in the line editor, keys at once after it",
       "123\x1b"
       "4+5\r\x1b"
       "vege\r",
       "4+5", kNine},
      {"Esc at the key wait", "2+3\r\x1bvege\r", "2+3", kFive},
      {"a character the page lacks at the key wait", "2+3\r" + kEuro + "vege\r", "2+3", kFive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, c.keys, {}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_GE(run.dumps.size(), 1u);
    const std::vector<std::string> rows = e2e::DumpRows(run.dumps[0]);
    EXPECT_EQ(e2e::FrameInner(rows[4]), "----> " + c.echo);
    EXPECT_NE(run.dumps[0].find(c.result), std::string::npos) << run.dumps[0];
    EXPECT_EQ(run.dumps.size(), 2u) << "one key wait, then the end word's screen";
  }
}

}  // namespace
