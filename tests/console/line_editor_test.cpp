// The line editor and the standard channels bound to the layer and to "CON".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "tests/support/screen.h"

namespace {

using testsupport::CellAttribute;
using testsupport::TrimmedRow;

TEST(LineEditor, EditsAndEchoesTheLine) {
  struct Case {
    const char* name;
    std::string keys;
    std::string line;
    std::string echo;
  };
  const Case cases[] = {
      {"plain line", "abc\r", "abc", "abc"},
      {"Backspace removes one character", "abx\by\r", "aby", "aby"},
      {"DEL is Backspace", "ab\x7f\r", "a", "a"},
      {"Backspace on an empty line does nothing", "\b\bq\r", "q", "q"},
      {"Esc removes the whole line",
       "abc\x1b"
       "de\r",
       "de", "de"},
      {"control characters are refused",
       "a\tb\x01\x1a"
       "c\r",
       "abc", "abc"},
      {"function and other keys that do not edit are ignored", std::string("a\0;b\0I\0R\r", 10),
       "ab", "ab"},
      {"letters of the page", "árvíz\r", "\xa0rv\xa1z", "\xa0rv\xa1z"},
      {"an empty line", "x\b\n", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con::StartInProcess(con::CodePage::cp437, c.keys);
    con::WriteLayer(">");
    EXPECT_EQ(con::Input().ReadLine(), c.line);
    EXPECT_EQ(TrimmedRow(1), ">" + c.echo);
    EXPECT_EQ(con::CursorColumn(), 1) << "Enter ends the screen line";
    EXPECT_EQ(con::CursorRow(), 2);
    EXPECT_EQ(con::DumpLog(), "") << "the line editor's waits are not dumps";
  }
}

// The editing keys as the headless input gives them: NUL and the key's scan code.
const std::string kLeft("\0K", 2), kRight("\0M", 2), kHome("\0G", 2), kEnd("\0O", 2),
    kDelete("\0S", 2), kUp("\0H", 2), kDown("\0P", 2);

// Every line the layer's editor gives for `keys` (up to the break at their end).
std::vector<std::string> LinesOf(const std::string& keys,
                                 con::LineHistory history = con::LineHistory::lhExpressions) {
  con::StartInProcess(con::CodePage::cp437, keys);
  std::vector<std::string> lines;
  try {
    for (;;) lines.push_back(con::Input().ReadLine(255, history));
  } catch (const con::ProgramEnd&) {
  }
  return lines;
}

TEST(LineEditor, CursorKeysEditInsideTheLine) {
  struct Case {
    const char* name;
    std::string keys;
    std::vector<std::string> lines;
    std::string lastRow;  // row 1 after the keys, where the last line was typed
    int bells;
  };
  const std::string x126(126, 'x');
  const Case cases[] = {
      {"insert in the middle", "ac" + kLeft + "b\r", {"abc"}, "abc", 0},
      {"Left at the start stays", "b" + kLeft + kLeft + "a\r", {"ab"}, "ab", 0},
      {"Delete at the end does nothing", "ab" + kDelete + "c\r", {"abc"}, "abc", 0},
      {"Delete under the cursor", "abc" + kHome + kDelete + "\r", {"bc"}, "bc", 0},
      {"Home then typing", "23" + kHome + "1\r", {"123"}, "123", 0},
      {"End after Home", "ab" + kHome + kEnd + "c\r", {"abc"}, "abc", 0},
      {"Right moves up to the end",
       "ab" + kHome + kRight + kRight + kRight + "c\r",
       {"abc"},
       "abc",
       0},
      {"Backspace inside the line", "abc" + kLeft + "\b\r", {"ac"}, "ac", 0},
      {"Esc with the cursor inside clears all",
       "abc" + kLeft + kLeft +
           "\x1b"
           "d\r",
       {"d"},
       "d",
       0},
      {"Enter with the cursor inside takes the whole line",
       "abc" + kHome + "\r",
       {"abc"},
       "abc",
       0},
      {"Up recalls the last line, again the one before",
       "1+1\r2*2\r" + kUp + "\r" + kUp + kUp + "\r",
       {"1+1", "2*2", "2*2", "1+1"},
       "1+1",
       0},
      {"Up past the oldest stays on it", "a\r" + kUp + kUp + kUp + "\r", {"a", "a"}, "a", 0},
      {"Down comes back to the line being typed",
       "first\rsecond\rdra" + kUp + kUp + kDown + kDown + "ft\r",
       {"first", "second", "draft"},
       "draft",
       0},
      {"a recalled line is edited like a typed one",
       "sin(x)\r" + kUp + kHome + "a" + kEnd + "\b\b)\r",
       {"sin(x)", "asin()"},
       "asin()",
       0},
      {"a shorter recalled line leaves no trace of a longer one",
       "ab\rabcdef\r" + kUp + kUp + "\r",
       {"ab", "abcdef", "ab"},
       "ab",
       0},
      {"the same line twice is kept once",
       "a\ra\rb\r" + kUp + kUp + "\r",
       {"a", "a", "b", "a"},
       "a",
       0},
      {"at the limit a typed character rings the bell", x126 + "yz\r", {x126}, "", 2},
      {"at the limit nothing goes in in the middle either", x126 + kHome + "y\r", {x126}, "", 1},
      {"a letter the page lacks rings the bell",
       "a€"
       "b\r",
       {"ab"},
       "ab",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LinesOf(c.keys), c.lines);
    if (!c.lastRow.empty()) {
      EXPECT_EQ(TrimmedRow(static_cast<int>(c.lines.size())), c.lastRow);
    }
    EXPECT_EQ(con::BellsRung(), c.bells);
  }
}

TEST(LineEditor, EachKindOfLineHasItsOwnHistory) {
  con::StartInProcess(con::CodePage::cp437, "x*x\r1\r" + kUp + "\r" + kUp + "\r");
  EXPECT_EQ(con::Input().ReadLine(255, con::LineHistory::lhExpressions), "x*x");
  EXPECT_EQ(con::Input().ReadLine(255, con::LineHistory::lhBoundsAndCounts), "1");
  EXPECT_EQ(con::Input().ReadLine(255, con::LineHistory::lhParameterValues), "")
      << "no parameter value yet";
  EXPECT_EQ(con::Input().ReadLine(255, con::LineHistory::lhExpressions), "x*x");
  con::StartInProcess(con::CodePage::cp437, kUp + "\r");
  EXPECT_EQ(con::Input().ReadLine(255, con::LineHistory::lhExpressions), "")
      << "a new run starts without history";
}

TEST(LineEditor, AFullHistoryDropsItsOldestLine) {
  // Lines 0 .. max+1 fill the history past its size: 0 and 1 are dropped.
  std::string keys;
  for (std::size_t i = 0; i < con::kLineHistoryMax + 2; ++i) keys += std::to_string(i) + "\r";
  std::string upToTheOldest;
  for (std::size_t i = 0; i <= con::kLineHistoryMax; ++i) upToTheOldest += kUp;
  keys += upToTheOldest + "\r";  // one Up more than lines kept: the oldest stays
  keys += kUp + kUp + "\r";      // the line recalled is the newest now, the one before it next
  keys += upToTheOldest + "\r";
  const std::vector<std::string> lines = LinesOf(keys);
  ASSERT_EQ(lines.size(), con::kLineHistoryMax + 5);
  const std::string newest = std::to_string(con::kLineHistoryMax + 1);
  EXPECT_EQ(lines[con::kLineHistoryMax + 2], "2") << "the oldest line kept";
  EXPECT_EQ(lines[con::kLineHistoryMax + 3], newest);
  EXPECT_EQ(lines[con::kLineHistoryMax + 4], "4")
      << "entering 2 and then the newest line again dropped the oldest two, 2 and 3";
}

TEST(LineEditor, AnEditInsideAWrappedLineRewritesItsTailAcrossTheRows) {
  con::StartInProcess(con::CodePage::cp437, "abcdefgh" + kHome + kRight + "X" + kEnd + "\b" +
                                                kHome + kDelete + kDelete + "\r");
  con::SetWindow(5, 2, 8, 5);  // four columns
  EXPECT_EQ(con::Input().ReadLine(), "bcdefg");
  EXPECT_EQ(TrimmedRow(2), "    bcde");
  EXPECT_EQ(TrimmedRow(3), "    fg");
  EXPECT_EQ(TrimmedRow(4), "");
  EXPECT_EQ(con::CursorRow(), 3) << "Enter goes below the whole line";
}

TEST(LineEditor, InsertingAtTheBottomOfTheWindowScrollsItLikeTyping) {
  con::StartInProcess(con::CodePage::cp437, "abcdefghijk" + kHome + "X" + kEnd + "Y\r");
  con::SetWindow(1, 1, 4, 3);  // four columns, three rows
  EXPECT_EQ(con::Input().ReadLine(), "XabcdefghijkY");
  // The insert filled the window's last cell and scrolled it; Y follows k; Enter scrolls again.
  EXPECT_EQ(TrimmedRow(1), "hijk");
  EXPECT_EQ(TrimmedRow(2), "Y");
  EXPECT_EQ(TrimmedRow(3), "");
}

TEST(LineEditor, TakesAtMost126Characters) {
  con::StartInProcess(con::CodePage::cp437, std::string(130, 'x') + "\b\ryz\r");
  const std::string line = con::Input().ReadLine();
  EXPECT_EQ(line, std::string(125, 'x'));
  EXPECT_EQ(con::Input().ReadLine(), "yz");
}

TEST(LineEditor, BackspaceStepsBackOverAWrapInsideTheWindow) {
  con::StartInProcess(con::CodePage::cp437, "abcdef\b\b\bX\r");
  con::SetWindow(5, 2, 8, 4);  // four columns
  EXPECT_EQ(con::Input().ReadLine(), "abcX");
  EXPECT_EQ(TrimmedRow(2), "    abcX");
  EXPECT_EQ(TrimmedRow(3), "");
}

TEST(LineEditor, EscInAScrolledWindowErasesEveryRowOfTheLine) {
  con::StartInProcess(con::CodePage::cp437,
                      "abcdefghij\x1b"
                      "z\r");
  con::SetWindow(1, 1, 4, 2);  // four columns, two rows: the echo scrolls
  EXPECT_EQ(con::Input().ReadLine(), "z");
  EXPECT_EQ(TrimmedRow(1), "z");
}

TEST(LineEditor, TheEndOfTheKeysIsAKeyboardBreak) {
  con::StartInProcess(con::CodePage::cp437, "abc");
  try {
    (void)con::Input().ReadLine();
    FAIL() << "no break";
  } catch (const con::ProgramEnd& end) {
    EXPECT_EQ(end.code, con::kBreakExitCode);
  }
}

TEST(Channels, ReadTokenSkipsBlanksAndLineEndsAndDiscardsTheRestOfTheLine) {
  struct Case {
    const char* name;
    std::string keys;
    std::size_t max;
    std::string token;
    std::string nextLine;
  };
  const Case cases[] = {
      {"a plain number", "12.5\rnext\r", 20, "12.5", "next"},
      {"blanks before and junk after", "   -3e2 junk\rnext\r", 20, "-3e2", "next"},
      {"empty lines before", "\r\r  \r7\rnext\r", 20, "7", "next"},
      {"longer than its maximum", "123456789\rnext\r", 4, "1234", "next"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con::StartInProcess(con::CodePage::cp437, c.keys);
    EXPECT_EQ(con::Input().ReadToken(c.max), c.token);
    EXPECT_EQ(con::Input().ReadLine(), c.nextLine);
  }
}

TEST(Channels, OutputThroughTheLayerUsesWindowAndColours) {
  con::StartInProcess(con::CodePage::cp437, "");
  EXPECT_EQ(con::Output().binding(), con::Channel::Binding::bnLayer);
  con::SetWindow(3, 3, 10, 5);
  con::SetForeground(14);
  con::Output().WriteLine("one");
  con::Output().Write("two");
  EXPECT_EQ(TrimmedRow(3), "  one");
  EXPECT_EQ(TrimmedRow(4), "  two");
  EXPECT_EQ(CellAttribute(3, 4), 0x0E);
}

TEST(Channels, AClosedChannelIsARunTimeErrorUntilBoundAgain) {
  struct Case {
    const char* name;
    void (*use)();
    const char* message;
  };
  const Case cases[] = {
      {"writing", [] { con::Output().Write("x"); },
       "program: run-time error: writing console: file not open"},
      {"reading", [] { (void)con::Input().ReadLine(); },
       "program: run-time error: reading console: file not open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con::StartInProcess(con::CodePage::cp852, "line\r");
    ASSERT_TRUE(con::Output().Close());
    ASSERT_TRUE(con::Input().Close());
    try {
      c.use();
      ADD_FAILURE() << "no run-time error";
    } catch (const con::ProgramEnd& end) {
      EXPECT_TRUE(end.runTimeError);
      EXPECT_EQ(end.code, con::kRunTimeErrorExitCode);
      EXPECT_EQ(end.message, c.message);
    }
    con::Output().BindToLayer();
    con::Input().BindToLayer();
    con::Output().Write("ok ");
    EXPECT_EQ(con::Input().ReadLine(), "line");
    EXPECT_EQ(TrimmedRow(1), "ok line");
  }
}

TEST(Device, WritesOverTheWholeScreenKeepingEachCellsAttribute) {
  con::StartInProcess(con::CodePage::cp852, "");
  con::SetBackground(4);
  con::ClearWindow();  // every cell red
  con::SetWindow(10, 10, 20, 12);
  con::RestoreStartupAttribute();
  ASSERT_TRUE(con::Output().Close());
  ASSERT_TRUE(con::Output().BindToDevice());
  EXPECT_EQ(con::Output().binding(), con::Channel::Binding::bnDevice);
  con::Output().Write(std::string(85, 'd'));  // from (10,10): past column 80 onto row 11
  EXPECT_EQ(TrimmedRow(10), std::string(9, ' ') + std::string(71, 'd'));
  EXPECT_EQ(TrimmedRow(11), "dddddddddddddd");
  EXPECT_EQ(CellAttribute(80, 10), 0x47) << "the device keeps the cell's attribute";
}

TEST(Device, ScrollsTheWholeScreenAtTheBottom) {
  con::StartInProcess(con::CodePage::cp852, "");
  con::WriteLayer("first row");
  con::SetWindow(1, 20, 40, 25);
  con::MoveCursor(1, 6);
  con::TextFile device("con");
  ASSERT_TRUE(device.IsConsoleDevice());
  ASSERT_TRUE(device.CreateForWriting());
  ASSERT_TRUE(device.WriteLine("last"));
  ASSERT_TRUE(device.Close());
  EXPECT_EQ(TrimmedRow(1), "");
  EXPECT_EQ(TrimmedRow(24), "last");
  EXPECT_EQ(TrimmedRow(25), "");
}

TEST(Device, ReadsALineWithItsOwnEchoUpTo255Characters) {
  con::StartInProcess(con::CodePage::cp852, std::string(260, 'k') + "\rab\bc\r");
  ASSERT_TRUE(con::Input().BindToDevice());
  EXPECT_EQ(con::Input().ReadLine(1000), std::string(255, 'k'));
  EXPECT_EQ(con::Input().ReadLine(), "ac");
  EXPECT_EQ(TrimmedRow(5), "ac");
  EXPECT_FALSE(con::Input().AtEnd());
}

}  // namespace
