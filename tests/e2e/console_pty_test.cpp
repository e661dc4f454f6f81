// consoledemo in a pseudo-terminal: the characters, colours and cursor a terminal shows, keys as
// a terminal sends them, resizing, and the terminal restored after every kind of end.
#include <gtest/gtest.h>

#include <string>

#include "harness/pty.h"

namespace {

const char kNamePrompt[] = "Név:";
// What leaves the alternate screen: the last thing a restored terminal gets.
const char kLeaveAlternateScreen[] = "\x1b[?1049l";

// Starts consoledemo and waits for its prompt.
class ConsolePty : public ::testing::Test {
 protected:
  // The frame is complete once the program waits for the name after the prompt.
  void SetUp() override {
    ASSERT_TRUE(session_.WaitForText(kNamePrompt)) << session_.ScreenText();
    ASSERT_TRUE(session_.WaitForText("q : kil", e2e::kWaitMs, 25)) << session_.ScreenText();
    // The prompt is written at column 2, row 11 of a window whose corner is (2, 2), so it starts
    // at screen column 3, row 12; its five characters leave the cursor in column 8.
    ASSERT_TRUE(session_.WaitForCursor(8, 12));
    ASSERT_TRUE(session_.WaitForKeyWait()) << session_.ScreenText();
  }

  // After the program's end: the terminal left the alternate screen and is in line mode again.
  void ExpectRestored() {
    // Call this only after WaitExit, when the program has sent its last output.
    const std::string& out = session_.Output();
    const std::size_t leave = out.rfind(kLeaveAlternateScreen);
    // Without this check a missing sequence would pass the next one, since a search that starts at
    // npos finds nothing.
    ASSERT_NE(leave, std::string::npos);
    EXPECT_EQ(out.find("\x1b[?1049h", leave), std::string::npos) << "entered again afterwards";
    EXPECT_TRUE(session_.LineModeWithEcho());
  }

  // The test framework builds a new fixture for each test, so every test has its own program and
  // terminal.
  e2e::PtySession session_{CONSOLEDEMO_BIN};
};

TEST_F(ConsolePty, TheFrameTheColoursAndTheCursorAreWhereTheModelHasThem) {
  EXPECT_EQ(session_.Cell(1, 1).text, "╔");
  EXPECT_EQ(session_.Cell(80, 1).text, "╗");
  EXPECT_EQ(session_.Cell(1, 24).text, "╚");
  EXPECT_EQ(session_.Cell(80, 12).text, "║");
  EXPECT_NE(session_.RowText(1).find(" Konzol pró"
                                     "ba "),
            std::string::npos);
  EXPECT_EQ(session_.RowText(25), std::string(29, ' ') + "q : kilépés");
  // The title is written from column 33 and begins with a space, so its first letter is in column
  // 34.
  EXPECT_EQ(session_.Cell(34, 1).fg, 15) << "the title is in high intensity";
  EXPECT_EQ(session_.Cell(2, 1).fg, 7);
  // One block per colour from column 3: colour 15 is in column 18.
  for (int colour = 0; colour < 16; ++colour) {
    SCOPED_TRACE(colour);
    const e2e::ScreenCell cell = session_.Cell(3 + colour, 3);
    EXPECT_EQ(cell.text, "█");
    EXPECT_EQ(cell.fg, colour);
    EXPECT_EQ(cell.bg, 0);
    EXPECT_FALSE(cell.blink);
  }
  // The blinking word follows the blocks with a leading space in column 19, so its first letter is
  // in column 20.
  EXPECT_TRUE(session_.Cell(20, 3).blink);
  EXPECT_EQ(session_.Cell(20, 3).fg, 14);
  for (int colour = 0; colour < 8; ++colour) {
    SCOPED_TRACE(colour);
    // Each background fills two cells: colour 5 is in columns 13 and 14.
    EXPECT_EQ(session_.Cell(3 + 2 * colour, 4).bg, colour);
    EXPECT_EQ(session_.Cell(4 + 2 * colour, 4).bg, colour);
  }
  EXPECT_EQ(session_.RowText(6), "║ ablak sor 4" + std::string(66, ' ') + "║");
  EXPECT_EQ(session_.Cell(30, 9).bg, 1) << "the scrolled window's empty last row";
  // Column 30 is the window's last, so its blue must stop before this cell.
  EXPECT_EQ(session_.Cell(31, 9).bg, 0);
  EXPECT_TRUE(session_.WaitForCursor(8, 12));
}

TEST_F(ConsolePty, KeysAsATerminalSendsThem) {
  // The two DELs take back y and x, leaving P before the rest of the name.
  session_.Send("Pxy\x7f\x7féter\r");
  ASSERT_TRUE(session_.WaitForText("Szia, Péter!"));
  ASSERT_TRUE(session_.WaitForText("Nyomjon meg", e2e::kWaitMs, 11));
  ASSERT_TRUE(session_.WaitForKeyWait());
  EXPECT_EQ(session_.Cell(20, 10).bg, 4);
  EXPECT_EQ(session_.Cell(30, 11).fg, 15);
  session_.Send("\r");
  struct Case {
    const char* name;
    std::string bytes;
    std::string shown;
  };
  // A key without a character is read as 0 and then a second code, and the demo shows both. From
  // the sixth case on the lines are awaited in the same row, so neighbouring cases must show
  // different texts: Tab stands between the two keys that give 8.
  const Case cases[] = {
      {"F1", "\x1bOP", ": 0 59"},
      {"F10", "\x1b[21~", ": 0 68"},
      {"F12", "\x1b[24~", ": 0 134"},
      {"Up", "\x1bOA", ": 0 72"},
      {"Left, normal mode", "\x1b[D", ": 0 75"},
      {"Delete", "\x1b[3~", ": 0 83"},
      {"Page Down", "\x1b[6~", ": 0 81"},
      {"Page Up", "\x1b[5~", ": 0 73"},
      {"Home", "\x1bOH", ": 0 71"},
      {"End", "\x1b[F", ": 0 79"},
      {"Insert", "\x1b[2~", ": 0 82"},
      {"Down", "\x1bOB", ": 0 80"},
      {"Right", "\x1bOC", ": 0 77"},
      {"F5", "\x1b[15~", ": 0 63"},
      {"F11", "\x1b[23~", ": 0 133"},
      {"Ctrl-H is Backspace", "\x08", ": 8"},
      {"Tab is itself", "\t", ": 9"},
      {"Backspace", "\x7f", ": 8"},
      {"Esc", "\x1b", ": 27"},
      {"a letter of the page", "ü", ": 129"},
  };
  int row = 16;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session_.Send(c.bytes);
    // The key window covers rows 16 to 22. The first six lines land in rows 16 to 21; the seventh
    // is written in row 22, and its line break scrolls it up to 21, as happens to each later one.
    // Waiting for each line before the next send also keeps the lone Esc apart from the bytes
    // after it.
    ASSERT_TRUE(session_.WaitForText(c.shown, e2e::kWaitMs, std::min(row, 21)))
        << session_.ScreenText();
    ++row;
  }
  EXPECT_TRUE(session_.WaitForRow(11, "║" + std::string(78, ' ') + "║"))
      << "the notice was restored: " << session_.RowText(11);
  session_.Send("q");
  EXPECT_EQ(session_.WaitExit(), 0);
  ExpectRestored();
}

TEST_F(ConsolePty, EveryKindOfEndRestoresTheTerminal) {
  session_.Send("x");
  // The echo shows that the line editor is reading, so the break arrives in the middle of a line.
  ASSERT_TRUE(session_.WaitForText("Név: x"));
  session_.Send("\x03");  // Ctrl-C arrives as a byte in raw mode: the keyboard break
  EXPECT_EQ(session_.WaitExit(), 255);
  ExpectRestored();
}

// Where the terminal has 8 colours, the bright ones are sent as bold; without colours, high
// intensity is bold and a background is reverse video.
TEST(ConsolePtyColours, TerminalsWithFewerColours) {
  {
    e2e::PtySession session(CONSOLEDEMO_BIN, {}, "", 80, 25, "xterm");
    ASSERT_TRUE(session.WaitForText(kNamePrompt)) << session.ScreenText();
    ASSERT_TRUE(session.WaitForCursor(8, 12));
    ASSERT_TRUE(session.WaitForKeyWait());
    for (int colour = 1; colour < 16; ++colour) {
      // Colours 0 and 8 do not follow the rule of this loop and are checked after it.
      if (colour == 8) continue;
      SCOPED_TRACE(colour);
      const e2e::ScreenCell cell = session.Cell(3 + colour, 3);
      // Colour 12, for example, shows as foreground 4 in bold.
      EXPECT_EQ(cell.fg, colour & 7);
      EXPECT_EQ(cell.bold, colour >= 8);
    }
    EXPECT_EQ(session.Cell(3, 3).text, " ") << "black on black shows as a blank";
    EXPECT_EQ(session.Cell(11, 3).fg, 7) << "dark grey on black has no pair: light grey";
    EXPECT_FALSE(session.Cell(11, 3).bold);
    for (int colour = 0; colour < 8; ++colour)
      EXPECT_EQ(session.Cell(3 + 2 * colour, 4).bg, colour);
  }
  {
    e2e::PtySession session(CONSOLEDEMO_BIN, {}, "", 80, 25, "xterm-mono");
    ASSERT_TRUE(session.WaitForText(kNamePrompt)) << session.ScreenText();
    ASSERT_TRUE(session.WaitForCursor(8, 12));
    ASSERT_TRUE(session.WaitForKeyWait());
    EXPECT_TRUE(session.Cell(34, 1).bold);
    EXPECT_FALSE(session.Cell(2, 1).bold);
    // The cell lies in the scrolling window, which starts at column 3, row 6; reversed, its
    // background is the light grey 7.
    EXPECT_EQ(session.Cell(5, 6).bg, 7) << "the blue window in reverse video";
  }
}

TEST(ConsolePtyScroll, EightHundredLinesThroughTheWindowSendLittle) {
  e2e::PtySession session(CONSOLEDEMO_BIN, {"--scroll", "800"});
  ASSERT_TRUE(session.WaitForText("sor 800 ", 3 * e2e::kWaitMs, 22)) << session.ScreenText();
  EXPECT_TRUE(session.WaitForText("sor 780 ", e2e::kWaitMs, 2));
  ASSERT_TRUE(session.WaitForKeyWait());
  // The frame stands outside the window, so scrolling must leave it in place.
  EXPECT_EQ(session.Cell(1, 12).text, "║");
  session.Send("x");
  EXPECT_EQ(session.WaitExit(), 0);
  // This allows 250 bytes a line. Sending the 21 visible lines of 48 characters again for each new
  // one would take about 800000.
  EXPECT_LT(session.BytesReceived(), 200000u);
}

TEST(ConsolePtySize, ATooSmallTerminalAsksForMoreRoomUntilResized) {
  // The request is a message, English under the tests' locale (exprcalc's test reads it in both
  // languages).
  e2e::PtySession session(CONSOLEDEMO_BIN, {}, "", 60, 20);
  ASSERT_TRUE(session.WaitForText("enlarge the terminal to at least 80x24"))
      << session.ScreenText();
  session.Resize(100, 30);
  ASSERT_TRUE(session.WaitForText(kNamePrompt)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait());
  EXPECT_EQ(session.Cell(1, 1).text, "╔");
  // The program's screen stays 80 columns wide at the left edge of a wider terminal.
  EXPECT_EQ(session.Cell(81, 1).text, " ");
  // High enough but too narrow: one short dimension is enough to bring the request back, with the
  // current size in it.
  session.Resize(70, 25);
  ASSERT_TRUE(session.WaitForText("now 70x25"));
  session.Resize(80, 25);
  // No key was sent in between: the program still waits for the name, and its screen and cursor
  // return by the resize alone.
  ASSERT_TRUE(session.WaitForText(kNamePrompt));
  EXPECT_TRUE(session.WaitForCursor(8, 12));
}

}  // namespace
