// exprcalc in the terminals people have: 80x24 and smaller ones, terminals the layer cannot
// drive, NO_COLOR, pastes, escape sequences over a slow link and typed Hungarian letters.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <string>
#include <utility>

#include "harness/headless.h"
#include "harness/pty.h"

namespace {

const std::string kStatus = "vege : Progam vége";
const std::string kKeyWait = "Nyomjon meg egy billentyût!";
const std::string kTopLeft = "╔", kBottomLeft = "╚";
const std::string kSide = "║";
// The request for a larger terminal, in the messages' language.
const std::string kRequest = "Kérem, nagyítsa a terminált legalább 80x24 méretűre (most ";
const std::string kEnglishRequest = "Please enlarge the terminal to at least 80x24 (now ";

e2e::PtyOptions Options(const e2e::TempDir& dir, int columns = 80, int rows = 25) {
  e2e::PtyOptions options;
  options.workDir = dir.path();
  options.columns = columns;
  options.rows = rows;
  return options;
}

// The options of an 80x25 terminal of type `term`.
e2e::PtyOptions OptionsFor(const e2e::TempDir& dir, const char* term) {
  e2e::PtyOptions options = Options(dir);
  options.term = term;
  return options;
}

// The screen's rows joined by blanks, as a wrapped text reads.
std::string JoinedRows(const e2e::PtySession& session, int rows) {
  std::string text;
  for (int row = 1; row <= rows; ++row) {
    const std::string line = session.RowText(row);
    if (line.empty()) continue;
    if (!text.empty()) text += ' ';
    text += line;
  }
  return text;
}

// At the end bracketed paste is off, and nothing switched it on again after that.
void ExpectPasteOffAtTheEnd(const e2e::PtySession& session) {
  const std::string& out = session.Output();
  const std::size_t off = out.rfind("\x1b[?2004l");
  ASSERT_NE(off, std::string::npos);
  EXPECT_EQ(out.find("\x1b[?2004h", off), std::string::npos);
}

TEST(ExprcalcTerminals, At80x24TheViewKeepsTheCursorInSight) {
  e2e::TempDir dir;
  e2e::PtySession session(EXPRCALC_BIN, Options(dir, 80, 24));
  // Typing on row 4: the model's rows 1-24, the frame's top row first.
  ASSERT_TRUE(session.WaitForCursor(8, 4)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait()) << session.ScreenText();
  EXPECT_EQ(session.Cell(1, 1).text, kTopLeft);
  EXPECT_NE(session.RowText(1).find(" Lengyelformára hozás "), std::string::npos);
  EXPECT_EQ(session.Cell(1, 24).text, kBottomLeft);
  EXPECT_EQ(session.ScreenText().find(kStatus), std::string::npos) << "row 25 is out of view";
  session.Send("2+3");
  ASSERT_TRUE(session.WaitForText("----> 2+3", e2e::kWaitMs, 4));
  ASSERT_TRUE(session.WaitForKeyWait());
  EXPECT_EQ(session.Cell(1, 1).text, kTopLeft);

  // The key wait on row 25: the model's rows 2-25.
  const std::size_t before = session.BytesReceived();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText(kKeyWait, e2e::kWaitMs, 24)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForCursor(52, 24));
  ASSERT_TRUE(session.WaitForKeyWait());
  EXPECT_EQ(session.Cell(1, 23).text, kBottomLeft);
  EXPECT_NE(session.RowText(3).find("----> 2+3"), std::string::npos);
  EXPECT_NE(session.ScreenText().find("eredmény:=  5.0000000000E+00"), std::string::npos);
  EXPECT_EQ(session.Output().find("\x1b[2J", before), std::string::npos)
      << "the view moves without a cleared frame";

  // The next pass: rows 1-24 again.
  session.Send("k");
  ASSERT_TRUE(session.WaitForRow(4, "║----> " + std::string(72, ' ') + "║"))
      << session.ScreenText();
  ASSERT_TRUE(session.WaitForCursor(8, 4));
  ASSERT_TRUE(session.WaitForKeyWait());
  EXPECT_EQ(session.Cell(1, 1).text, kTopLeft);
  session.Send("vege\r");
  EXPECT_EQ(session.WaitExit(), 0);
  ExpectPasteOffAtTheEnd(session);
}

// Below 80x24 the request is wrapped to the terminal's width and keys wait until the terminal is
// big enough: a tabulation typed meanwhile writes its work file only then.
TEST(ExprcalcTerminals, ASmallTerminalShowsTheWrappedRequestAndHoldsTheKeys) {
  struct Case {
    int columns, rows;
    const char* locale;
    const std::string& request;
  };
  for (const Case c :
       {Case{79, 25, "hu_HU.UTF-8", kRequest}, Case{60, 20, "hu_HU.UTF-8", kRequest},
        Case{30, 12, "hu_HU.UTF-8", kRequest}, Case{60, 20, "en_US.UTF-8", kEnglishRequest}}) {
    const std::string size = std::to_string(c.columns) + "x" + std::to_string(c.rows);
    SCOPED_TRACE(size + " " + c.locale);
    e2e::TempDir dir;
    e2e::PtyOptions options = Options(dir, c.columns, c.rows);
    options.environment = {{"LC_ALL", c.locale}};
    e2e::PtySession session(EXPRCALC_BIN, options);
    const std::string request = c.request + size + ").";
    ASSERT_TRUE(session.WaitForText(size + ").")) << session.ScreenText();
    ASSERT_TRUE(session.WaitForKeyWait()) << session.ScreenText();
    EXPECT_EQ(JoinedRows(session, c.rows), request);
    for (int row = 1; row <= c.rows; ++row) {
      EXPECT_LE(session.RowText(row).size(), static_cast<std::size_t>(2 * c.columns));
      EXPECT_EQ(session.Cell(c.columns, row).text, " ") << "no word runs to the edge, row " << row;
    }
    session.Send("x\r0\r1\r2\r");
    ASSERT_TRUE(session.WaitForKeyWait()) << "the keys are read and held";
    EXPECT_FALSE(dir.Exists("munka1.tmp")) << "the keys were acted on blind";
    EXPECT_EQ(JoinedRows(session, c.rows), request);

    session.Resize(80, 25);
    ASSERT_TRUE(session.WaitForText(kKeyWait, e2e::kWaitMs, 25)) << session.ScreenText();
    ASSERT_TRUE(session.WaitForKeyWait());
    EXPECT_EQ(session.Cell(1, 1).text, kTopLeft) << "the whole screen is drawn again";
    EXPECT_EQ(session.Cell(1, 24).text, kBottomLeft);
    EXPECT_EQ(session.ScreenText().find("nagyítsa"), std::string::npos);
    EXPECT_TRUE(dir.Exists("munka1.tmp"));
    session.Send("k");
    ASSERT_TRUE(session.WaitForCursor(8, 4));
    session.Send("vege\r");
    EXPECT_EQ(session.WaitExit(), 0);
  }
}

TEST(ExprcalcTerminals, CtrlCEndsTheProgramWhileTheRequestShows) {
  e2e::TempDir dir;
  e2e::PtySession session(EXPRCALC_BIN, Options(dir, 60, 20));
  ASSERT_TRUE(session.WaitForText("60x20)."));
  session.Send("12\x03");
  EXPECT_EQ(session.WaitExit(), 255);
  EXPECT_TRUE(session.LineModeWithEcho());
}

TEST(ExprcalcTerminals, AWiderTerminalThatGrowsAfterTheRequestShowsNoRestOfIt) {
  e2e::TempDir dir;
  e2e::PtySession session(EXPRCALC_BIN, Options(dir, 100, 20));
  ASSERT_TRUE(session.WaitForText("100x20)."));
  session.Resize(100, 25);
  ASSERT_TRUE(session.WaitForCursor(8, 4)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait());
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(session.Cell(81, row).text, " ") << row;
}

// Without cursor addressing the layer cannot show the screen: one line, exit code 1, and the
// terminal as it was (not a byte sent to it but the line).
TEST(ExprcalcTerminals, ATerminalWithoutCursorAddressingIsRefusedWithOneLine) {
  struct Case {
    const char* name;
    std::optional<std::string> term;
    std::string shown;
  };
  const Case cases[] = {
      {"TERM unset", std::nullopt, "unset"},
      {"TERM empty", std::string(), "unset"},
      {"an unknown terminal", std::string("nonsense"), "nonsense"},
      {"a dumb terminal", std::string("dumb"), "dumb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    e2e::PtyOptions options = Options(dir);
    options.term = c.term;
    e2e::PtySession session(EXPRCALC_BIN, options);
    EXPECT_EQ(session.WaitExit(), 1);
    EXPECT_EQ(session.Output(), "exprcalc: the terminal (TERM=" + c.shown +
                                    ") cannot show the screen: a terminal with cursor addressing "
                                    "of at least 80x24 is needed; give the keys on standard input "
                                    "to run headless\r\n");
    EXPECT_TRUE(session.ModesAsAtStart());
  }
}

TEST(ExprcalcTerminals, OptionsThatShowNoScreenWorkWithAnyTerminal) {
  e2e::TempDir dir;
  e2e::PtyOptions options = Options(dir);
  options.term = "dumb";
  options.args = {"--version"};
  e2e::PtySession session(EXPRCALC_BIN, options);
  EXPECT_EQ(session.WaitExit(), 0);
  EXPECT_EQ(session.Output().rfind("exprcalc", 0), 0u) << session.Output();
}

TEST(ExprcalcTerminals, NoColourDrawsWithoutColours) {
  e2e::TempDir dir;
  e2e::PtyOptions options = Options(dir);
  options.environment = {{"NO_COLOR", "1"}};
  e2e::PtySession session(EXPRCALC_BIN, options);
  ASSERT_TRUE(session.WaitForCursor(8, 4)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForText(kStatus, e2e::kWaitMs, 25));
  ASSERT_TRUE(session.WaitForKeyWait());
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_FALSE(session.Cell(column, row).coloured) << column << "," << row;
    }
  }
  EXPECT_TRUE(session.Cell(30, 1).bold) << "high intensity as bold";
  EXPECT_FALSE(session.Cell(2, 1).bold);

  e2e::TempDir other;
  e2e::PtyOptions empty = Options(other);
  empty.environment = {{"NO_COLOR", ""}};
  e2e::PtySession coloured(EXPRCALC_BIN, empty);
  ASSERT_TRUE(coloured.WaitForCursor(8, 4));
  ASSERT_TRUE(coloured.WaitForKeyWait());
  EXPECT_EQ(coloured.Cell(30, 1).fg, 15) << "an empty NO_COLOR counts for nothing";
  EXPECT_TRUE(coloured.Cell(30, 1).coloured);
}

// The frame is back whole: corners, title, status line, and the cursor where the model has it.
void ExpectWholeFrame(e2e::PtySession& session) {
  ASSERT_TRUE(session.WaitForText(kStatus, e2e::kWaitMs, 25)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForCursor(8, 4)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait()) << session.ScreenText();
  EXPECT_EQ(session.Cell(1, 1).text, kTopLeft);
  EXPECT_EQ(session.Cell(1, 24).text, kBottomLeft);
  EXPECT_NE(session.RowText(1).find(" Lengyelformára hozás "), std::string::npos);
  EXPECT_NE(session.RowText(3).find("Kérem írjon be"), std::string::npos);
}

// After a stop the terminal is given back as at the end: the alternate screen left, bracketed
// paste off, line mode with echo.
void ExpectGivenBack(const e2e::PtySession& session, std::size_t since) {
  const std::string sent = session.Output().substr(since);
  EXPECT_NE(sent.find("\x1b[?1049l"), std::string::npos);
  EXPECT_NE(sent.find("\x1b[?2004l"), std::string::npos);
  EXPECT_TRUE(session.LineModeWithEcho());
}

// A shell job's calculator with "2+" typed on its whole frame.
void StartTypingTwoPlus(e2e::PtySession& session) {
  ExpectWholeFrame(session);
  session.Send("2+");
  ASSERT_TRUE(session.WaitForText("----> 2+", e2e::kWaitMs, 4));
}

// After a stop the whole frame is back with "2+" typed, and the terminal set up again.
void ExpectBackWithTwoPlus(e2e::PtySession& session) {
  ASSERT_TRUE(session.WaitForText("----> 2+", e2e::kWaitMs, 4)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForCursor(10, 4));
  ASSERT_TRUE(session.WaitForKeyWait());
  EXPECT_EQ(session.Cell(1, 1).text, kTopLeft);
  EXPECT_EQ(session.RowText(25), std::string(29, ' ') + kStatus);
  EXPECT_FALSE(session.LineModeWithEcho());
}

// "3" completes 2+3, whose result shows; the end word then ends the program, the terminal as it
// was before.
void FinishTwoPlusThree(e2e::PtySession& session) {
  session.Send("3\r");
  ASSERT_TRUE(session.WaitForText(kKeyWait, e2e::kWaitMs, 25)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait());
  EXPECT_NE(session.ScreenText().find("eredmény:=  5.0000000000E+00"), std::string::npos);
  session.Send("k");
  ASSERT_TRUE(session.WaitForCursor(8, 4));
  session.Send("vege\r");
  EXPECT_EQ(session.WaitExit(), 0);
  EXPECT_TRUE(session.ModesAsAtStart());
  ExpectPasteOffAtTheEnd(session);
}

// Ctrl-Z, or SIGTSTP from outside, stops the program as a shell job; SIGCONT (the shell's fg)
// sets the terminal up again and draws the whole screen, and the line being typed goes on.
TEST(ExprcalcTerminals, ASuspendedJobGivesTheTerminalBackAndComesBackWhole) {
  struct Case {
    const char* name;
    bool key;
  };
  for (const Case c : {Case{"Ctrl-Z", true}, Case{"SIGTSTP from outside", false}}) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    e2e::PtyOptions options = Options(dir);
    options.asJob = true;
    e2e::PtySession session(EXPRCALC_BIN, options);
    StartTypingTwoPlus(session);
    const std::size_t before = session.BytesReceived();
    if (c.key) {
      session.Send("\x1a");
    } else {
      session.Signal(SIGTSTP);
    }
    ASSERT_TRUE(session.WaitForState('T')) << "the process stops";
    ExpectGivenBack(session, before);
    EXPECT_EQ(session.ScreenText().find("Lengyelform"), std::string::npos)
        << "the shell's screen shows";

    const std::size_t stopped = session.BytesReceived();
    session.Signal(SIGCONT);
    ExpectBackWithTwoPlus(session);
    const std::string resumed = session.Output().substr(stopped);
    EXPECT_NE(resumed.find("\x1b[?1049h"), std::string::npos) << "the alternate screen again";
    EXPECT_NE(resumed.find("\x1b[?2004h"), std::string::npos) << "bracketed paste again";
    FinishTwoPlusThree(session);
  }
}

// Started straight under the pseudo-terminal the program leads an orphaned process group, whose
// stop the system discards: Ctrl-Z then gives the terminal back, draws it all again and goes on.
TEST(ExprcalcTerminals, ADiscardedStopRedrawsAndGoesOn) {
  e2e::TempDir dir;
  e2e::PtySession session(EXPRCALC_BIN, Options(dir));
  ExpectWholeFrame(session);
  session.Send("7");
  ASSERT_TRUE(session.WaitForText("----> 7", e2e::kWaitMs, 4));
  const std::size_t before = session.BytesReceived();
  session.Send("\x1a");
  ASSERT_TRUE(session.WaitForKeyWait()) << "the program went on";
  EXPECT_NE(session.RowText(4).find("----> 7"), std::string::npos) << session.ScreenText();
  EXPECT_EQ(session.Cursor(), std::make_pair(9, 4));
  const std::string sent = session.Output().substr(before);
  const std::size_t left = sent.find("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos) << "the terminal was given back";
  EXPECT_NE(sent.find("\x1b[?1049h", left), std::string::npos) << "and set up again";
  EXPECT_EQ(session.Cell(1, 1).text, kTopLeft);
  session.Send("*6\r");
  ASSERT_TRUE(session.WaitForText(kKeyWait, e2e::kWaitMs, 25)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait());
  EXPECT_NE(session.ScreenText().find("eredmény:=  4.2000000000E+01"), std::string::npos);
}

// 300 stops and continuations in quick succession, the last a continuation: however closely a
// SIGCONT follows a SIGTSTP, the program runs on afterwards with its screen drawn again.
TEST(ExprcalcTerminals, AContinuationRightAfterAStopLeavesTheProgramRunning) {
  e2e::TempDir dir;
  e2e::PtyOptions options = Options(dir);
  options.asJob = true;
  e2e::PtySession session(EXPRCALC_BIN, options);
  StartTypingTwoPlus(session);
  for (int pair = 0; pair < 300; ++pair) {
    session.Signal(SIGTSTP);
    session.Signal(SIGCONT);
  }
  ASSERT_TRUE(session.WaitForKeyWait()) << "state " << session.ProcessState();
  ExpectBackWithTwoPlus(session);
  FinishTwoPlusThree(session);
}

// Terminals whose descriptions carry delays ("$<2>" after a string): every way the terminal is
// given back sends the strings as the terminal takes them, with no mark of a delay left on it.
TEST(ExprcalcTerminals, ATerminalWithDelaysGetsNoPaddingMarks) {
  enum class End : std::uint8_t { enWord, enSignal, enStopThenWord };
  struct Case {
    const char* name;
    const char* term;
    End end;
  };
  const Case cases[] = {
      {"vt100, the end word", "vt100", End::enWord},
      {"vt100, SIGTERM", "vt100", End::enSignal},
      {"vt100, a discarded stop", "vt100", End::enStopThenWord},
      {"vt102, the end word", "vt102", End::enWord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    e2e::PtySession session(EXPRCALC_BIN, OptionsFor(dir, c.term));
    ASSERT_TRUE(session.WaitForText(kStatus, e2e::kWaitMs, 25)) << session.ScreenText();
    ASSERT_TRUE(session.WaitForKeyWait());
    if (c.end == End::enStopThenWord) {
      session.Send("\x1a");
      ASSERT_TRUE(session.WaitForKeyWait());
    }
    if (c.end == End::enSignal) {
      session.Signal(SIGTERM);
      session.WaitExit();
      EXPECT_EQ(session.EndingSignal(), SIGTERM);
    } else {
      session.Send("vege\r");
      EXPECT_EQ(session.WaitExit(), 0);
    }
    EXPECT_EQ(session.Output().find("$<"), std::string::npos);
    EXPECT_EQ(session.ScreenText().find("$<"), std::string::npos) << session.ScreenText();
    EXPECT_TRUE(session.ModesAsAtStart());
  }
}

// A window that grows while the program runs: after the end the shell's screen is as it was,
// with nothing of the program's frame on it.
TEST(ExprcalcTerminals, AWindowThatGrewShowsTheShellsScreenAfterTheEnd) {
  e2e::TempDir dir;
  e2e::PtyOptions options = Options(dir);
  options.args = {"-c", "printf 'shell line\\n'; exec \"$0\"", EXPRCALC_BIN};
  e2e::PtySession session("/bin/sh", options);
  ASSERT_TRUE(session.WaitForText(kStatus, e2e::kWaitMs, 25)) << session.ScreenText();
  ASSERT_TRUE(session.WaitForKeyWait());
  session.Resize(99, 33);
  ASSERT_TRUE(session.WaitForKeyWait());
  session.Send("vege\r");
  EXPECT_EQ(session.WaitExit(), 0);
  EXPECT_EQ(session.ScreenText(), "shell line" + std::string(32, '\n'));
  EXPECT_EQ(session.Cursor(), std::make_pair(1, 2));
}

// Every signal the layer took over late ends the calculator at its key wait through the end
// sequence, then by the signal: the terminal is as it was before.
TEST(ExprcalcTerminals, LateCaughtSignalsGiveTheTerminalBack) {
  struct Case {
    const char* name;
    int signal;
  };
  for (const Case c : {Case{"PWR", SIGPWR}, Case{"STKFLT", SIGSTKFLT}, Case{"IO", SIGIO},
                       Case{"RTMIN", SIGRTMIN}, Case{"RTMAX", SIGRTMAX}}) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    e2e::PtySession session(EXPRCALC_BIN, Options(dir));
    ExpectWholeFrame(session);
    session.Signal(c.signal);
    session.WaitExit();
    EXPECT_EQ(session.EndingSignal(), c.signal);
    const std::string& out = session.Output();
    EXPECT_NE(out.find("\x1b[?1049l", out.rfind("\x1b[?1049h")), std::string::npos);
    ExpectPasteOffAtTheEnd(session);
    EXPECT_TRUE(session.ModesAsAtStart());
  }
}

class ExprcalcKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session_.WaitForText(kStatus, e2e::kWaitMs, 25)) << session_.ScreenText();
    ASSERT_TRUE(session_.WaitForCursor(8, 4)) << session_.ScreenText();
    ASSERT_TRUE(session_.WaitForKeyWait()) << session_.ScreenText();
  }

  // Enters the line typed so far and returns the result row's text.
  std::string ResultOf() {
    session_.Send("\r");
    EXPECT_TRUE(session_.WaitForText(kKeyWait, e2e::kWaitMs, 25)) << session_.ScreenText();
    EXPECT_TRUE(session_.WaitForKeyWait());
    const std::string screen = session_.ScreenText();
    const std::size_t at = screen.find("eredmény:=");
    if (at == std::string::npos) return screen;
    return screen.substr(at, screen.find(' ', at + 20) - at);
  }

  // The next pass's frame, once the program waits for its line.
  void NextPass() {
    session_.Send("k");
    ASSERT_TRUE(session_.WaitForText(kStatus, e2e::kWaitMs, 25)) << session_.ScreenText();
    ASSERT_TRUE(session_.WaitForCursor(8, 4));
    ASSERT_TRUE(session_.WaitForKeyWait());
  }

  e2e::TempDir dir_;
  e2e::PtySession session_{EXPRCALC_BIN, {}, dir_.path()};
};

TEST_F(ExprcalcKeys, APasteIsTypedAndOneThatDoesNotFitIsRefusedWhole) {
  session_.Send("1+\x1b[200~2*3\x1b[201~");
  ASSERT_TRUE(session_.WaitForText("----> 1+2*3", e2e::kWaitMs, 4));
  EXPECT_EQ(ResultOf(), "eredmény:=  7.0000000000E+00");
  NextPass();

  const std::string tooLong(125, '1');
  const std::size_t before = session_.BytesReceived();
  session_.Send("22\x1b[200~" + tooLong + "\x1b[201~+1");
  ASSERT_TRUE(session_.WaitForText("----> 22+1", e2e::kWaitMs, 4)) << session_.ScreenText();
  ASSERT_TRUE(session_.WaitForKeyWait());
  EXPECT_NE(session_.Output().find('\a', before), std::string::npos) << "the bell";
  EXPECT_EQ(ResultOf(), "eredmény:=  2.3000000000E+01");
  NextPass();

  // A line end in a paste is Enter; what follows it waits for the next line.
  session_.Send("\x1b[200~4*4\r\n\x1b[201~");
  EXPECT_TRUE(session_.WaitForText("eredmény:=  1.6000000000E+01")) << session_.ScreenText();
  ASSERT_TRUE(session_.WaitForText(kKeyWait, e2e::kWaitMs, 25)) << session_.ScreenText();
}

TEST_F(ExprcalcKeys, ASequenceSplitOverASlowLinkIsStillOneKey) {
  session_.Send("23");
  ASSERT_TRUE(session_.WaitForText("----> 23", e2e::kWaitMs, 4));
  // Each piece is read alone, the program waiting for the rest, and the next comes at once, well
  // within the escape delay.
  session_.Send("\x1b");
  ASSERT_TRUE(session_.WaitForKeyWait(e2e::KeyWait::kwTimed)) << "waits for the sequence's rest";
  session_.Send("[");
  ASSERT_TRUE(session_.WaitForKeyWait(e2e::KeyWait::kwTimed)) << "waits for the sequence's rest";
  session_.Send("H1");
  ASSERT_TRUE(session_.WaitForText("----> 123", e2e::kWaitMs, 4)) << session_.ScreenText();
  EXPECT_EQ(ResultOf(), "eredmény:=  1.2300000000E+02");
}

TEST_F(ExprcalcKeys, ALoneEscClearsOnceTheDelayPassedAndSoDoesOneRightBeforeAKey) {
  session_.Send("99");
  ASSERT_TRUE(session_.WaitForText("----> 99", e2e::kWaitMs, 4));
  session_.Send("\x1b");
  ASSERT_TRUE(session_.WaitForKeyWait()) << "the delay passed";
  EXPECT_EQ(session_.RowText(4), kSide + "----> " + std::string(72, ' ') + kSide)
      << "the line is cleared";
  EXPECT_EQ(session_.Cursor(), std::make_pair(8, 4));
  // Esc, then x at once: the line is cleared and x typed; Esc, then DEL: cleared, nothing to erase.
  session_.Send(
      "1+\x1bx\x1b\x7f"
      "2");
  ASSERT_TRUE(session_.WaitForKeyWait());
  EXPECT_EQ(session_.RowText(4), kSide + "----> 2" + std::string(71, ' ') + kSide);
  EXPECT_EQ(ResultOf(), "eredmény:=  2.0000000000E+00");
}

TEST_F(ExprcalcKeys, TypedHungarianLettersAreTakenAsThePagesLettersOthersRefused) {
  session_.Send("őűŐŰ€");
  ASSERT_TRUE(session_.WaitForText("----> ôûÖÜ", e2e::kWaitMs, 4)) << session_.ScreenText();
  ASSERT_TRUE(session_.WaitForKeyWait());
  EXPECT_EQ(session_.Cursor(), std::make_pair(12, 4)) << "the euro sign is refused";
  EXPECT_NE(session_.Output().rfind('\a'), std::string::npos) << "with the bell";
}

}  // namespace
