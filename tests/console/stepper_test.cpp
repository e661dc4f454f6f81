// The stepper's view over the in-process console: every key against a table of places, the
// marks of the token being read with and without colours, a stack and a line longer than their
// areas, and the view's own texts alike in both programs' code pages.
#include "console/stepper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "tests/support/dumps.h"
#include "tests/support/screen.h"

namespace {

// Builds a con::Stepping, queues the keys, lets RunStepper work through them until Enter or Esc
// ends it, and then looks at what was on the screen. The console logs a dump at each wait for a
// key, so the last dump shows the view as the closing key found it, with the effect of the keys
// before. Dump rows are UTF-8 text, while RowText and TrimmedRow give one code page byte for each
// column, which is why a box line is written "│" in some checks and "\xB3" in others.
// StartInProcess must come before each run.
constexpr auto kLanguage = con::Language::lgHungarian;

// Two phases over the line "a+b": three steps ("A1".."A3", the last at the end) and two.
con::Stepping TwoPhases() {
  // A step without a token stands at the end of the line, where there is nothing left to read.
  const auto step = [](std::optional<std::size_t> token, std::string rule) {
    return con::StepperStep{token, {"s"}, {"o"}, std::move(rule)};
  };
  // Each token carries its 1-based column in the line, so "+" is at 2.
  const std::vector<con::StepperToken> tokens{{"a", 1}, {"+", 2}, {"b", 3}};
  con::Stepping stepping;
  stepping.phases.push_back(
      {"first",
       "line",
       "stack",
       "output",
       "rule",
       "a+b",
       tokens,
       {step(0, "rule A1"), step(1, "rule A2"), step(std::nullopt, "rule A3")}});
  stepping.phases.push_back({"second",
                             "line",
                             "stack",
                             "output",
                             "rule",
                             "a+b",
                             tokens,
                             {step(0, "rule B1"), step(2, "rule B2")}});
  return stepping;
}

// The rows of the last dump (1-based).
std::vector<std::string> LastDumpRows() {
  const std::vector<std::string> dumps = testsupport::SplitDumps(con::DumpLog());
  return dumps.empty() ? std::vector<std::string>{} : testsupport::DumpRows(dumps.back());
}

// The rule of the step the last dump shows (its first line in the rule's area).
std::string ShownRule() {
  const std::vector<std::string> rows = LastDumpRows();
  // With no dump, or a short one, the answer is an empty text, and the caller's comparison fails
  // instead of an index running past the end.
  if (rows.size() <= 11) return "";
  const std::string& row = rows[11];
  // The row also crosses the box to the left, so the rule is searched for; "rule A1" is seven
  // characters long.
  const std::size_t start = row.find("rule ");
  return start == std::string::npos ? "" : row.substr(start, 7);
}

TEST(Stepper, EveryKeyMovesAsItsRowSays) {
  struct Case {
    const char* name;
    std::string keys;  // before the check; Esc follows
    const char* shown;
  };
  // An extended key is a zero byte and a second code, so the texts are built with their length: a
  // plain literal would end at the first zero. "Tab again" runs A1, A2, B1, B2, A2, B2, which
  // shows that each phase remembers its own step.
  const Case cases[] = {
      {"the first step to begin with", "", "rule A1"},
      {"Right: the next step", std::string("\0M", 2), "rule A2"},
      {"Space: the next step", " ", "rule A2"},
      {"Right past a phase's last step: the next phase's first", std::string("\0O\0M", 4),
       "rule B1"},
      {"Right at the last phase's last step stays", std::string("\0O\0M\0O\0M", 8), "rule B2"},
      {"Left: the previous step", std::string("\0M\0M\0K", 6), "rule A2"},
      {"Left before a phase's first step: the previous phase's last", std::string("\0O\0M\0K", 6),
       "rule A3"},
      {"Left at the first step stays", std::string("\0K", 2), "rule A1"},
      {"Home: the phase's first step", std::string("\0M\0M\0G", 6), "rule A1"},
      {"Home in the second phase stays in it", std::string("\x09\0M\0G", 5), "rule B1"},
      {"End: the phase's last step", std::string("\0O", 2), "rule A3"},
      {"Tab: the other phase", "\x09", "rule B1"},
      {"Tab back keeps the first phase's place", std::string("\0M\x09\0M\x09", 6), "rule A2"},
      {"Tab again keeps the second phase's place", std::string("\0M\x09\0M\x09\x09", 7), "rule B2"},
      {"other keys change nothing", std::string("x\0H\0P5", 6), "rule A1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Esc ends the run, and the dump made while waiting for it holds the outcome of the keys under
    // test.
    con::StartInProcess(con::CodePage::cp437, c.keys + "\x1b");
    EXPECT_EQ(con::RunStepper(TwoPhases(), kLanguage), con::StepperExit::sxEnd);
    EXPECT_EQ(ShownRule(), c.shown);
  }
}

TEST(Stepper, EnterAsksForANewTextOnlyWhereOffered) {
  con::StartInProcess(con::CodePage::cp437, std::string("\0M\r", 3));
  EXPECT_EQ(con::RunStepper(TwoPhases(), kLanguage), con::StepperExit::sxNewText);
  EXPECT_EQ(ShownRule(), "rule A2");

  con::Stepping stepping = TwoPhases();
  stepping.offersNewText = false;
  // Enter comes first here: had it ended the run, the Right after it would not have been read and
  // the rule would still be A1.
  con::StartInProcess(con::CodePage::cp437, std::string("\r\0M\x1b", 4));
  EXPECT_EQ(con::RunStepper(stepping, kLanguage), con::StepperExit::sxEnd);
  EXPECT_EQ(ShownRule(), "rule A2");
  EXPECT_EQ(LastDumpRows()[24].find("Enter"), std::string::npos) << "no Enter in the keys";
}

TEST(Stepper, AStatusRowTellsEachPhasesPlaceAndTheKeysFitTheRow) {
  con::StartInProcess(con::CodePage::cp437, std::string("\0M\x09\x1b", 4));
  (void)con::RunStepper(TwoPhases(), kLanguage);
  const std::vector<std::string> rows = LastDumpRows();
  // Right moves the first phase to its step 2 and Tab goes over to the second. The row gives both
  // places, and the arrow marks the phase in view.
  EXPECT_EQ(rows[23], " first: 2/3. lépés   ►second: 1/2. lépés");
  EXPECT_EQ(rows[24],
            "→,Szóköz:tovább  ←:vissza  Home:eleje  End:vége  Tab:fázis  Enter:új  Esc:kilép");
  EXPECT_EQ(rows[25], "") << "row 25 stays empty: an 80x24 terminal shows the whole view";
}

TEST(Stepper, TheViewsOwnTextsAreInTheLanguageAsked) {
  con::Stepping stepping = TwoPhases();
  // The step already holds "s", so its stack is 21 deep. Fifteen entries are shown, and the
  // sixteenth row counts the other 6.
  for (int i = 1; i <= 20; ++i) stepping.phases[0].steps[0].stack.push_back(std::to_string(i));
  con::StartInProcess(con::CodePage::cp437, std::string("\x1b", 1));
  (void)con::RunStepper(stepping, con::Language::lgEnglish);
  const std::vector<std::string> rows = LastDumpRows();
  EXPECT_EQ(rows[21].rfind("│↓ 6 more   ", 0), 0u) << "16 rows: the top 15 and the rest's count";
  EXPECT_EQ(rows[23], "►first: step 1 of 3    second: step 1 of 2");
  EXPECT_EQ(rows[24], "→,Space:next  ←:back  Home:first  End:last  Tab:phase  Enter:new  Esc:quit");

  // A refusal takes over the view even though the phases are still there, and the keys that move
  // between steps go from the last row.
  stepping.refusal = con::StepperRefusal{"line", "2+*3", 3, "fault", "the message"};
  con::StartInProcess(con::CodePage::cp437, std::string("\x1b", 1));
  (void)con::RunStepper(stepping, con::Language::lgEnglish);
  EXPECT_EQ(LastDumpRows()[24], "Enter:new  Esc:quit");

  con::StartInProcess(con::CodePage::cp437, "");
  con::ShowStepperPrompt("line", "dialogue", con::Language::lgEnglish);
  EXPECT_EQ(testsupport::TrimmedRow(24), "Enter:go on  Esc:clear the line  vege:quit");
}

TEST(Stepper, ALargerScreenGivesTheStackAllItsRowsAndTheRightAreasAllItsColumns) {
  struct Case {
    int columns;
    int rows;
    int keyRow;        // the last row used
    int outputBottom;  // the output's box: rows 5..outputBottom
  };
  // In each case the output's bottom is 9 plus half of the rows that keyRow has above 24: for 40
  // that is 9 + 16 / 2 = 17, for 256 it is 9 + 232 / 2 = 125.
  const Case cases[] = {
      {80, 25, 24, 9},    // the 80x25 screen keeps its last row free for an 80x24 terminal
      {120, 40, 40, 17},  // 16 rows more: half of them to the output
      {100, 26, 26, 10},  // one row more: to the stack and the rule
      {512, 256, 256, 125}, {81, 30, 30, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    con::Stepping stepping;
    con::StepperStep step{0, {}, {}, "rule"};
    // From 6 to keyRow - 3 there are keyRow - 8 rows, 16 on the smallest screen. The stack gets
    // exactly as many entries, so one row fewer would bring up the count line.
    const int stackRows = c.keyRow - 8;  // rows 6 .. keyRow-3
    for (int i = 1; i <= stackRows; ++i) step.stack.push_back("e" + std::to_string(i));
    stepping.phases.push_back({"only", "line", "stack", "output", "rule", "x", {{"x", 1}}, {step}});
    con::StartInProcess(con::CodePage::cp437, "\x1b");
    // The size is set before it is followed, so the screen has it from the start and the Esc is
    // the first thing read.
    con::SetInProcessTerminalSize(c.columns, c.rows);
    con::FollowTerminalSize();
    (void)con::RunStepper(stepping, kLanguage);
    const auto at = [](int column, int row) {
      return con::RowText(row).at(static_cast<std::size_t>(column - 1));
    };
    // The stack whole, its top at the top and its bottom on the box's last inside row.
    const auto startsWith = [](int row, const std::string& text) {
      return con::RowText(row).rfind(text, 0) == 0;
    };
    const std::string bar = "\xB3";
    // The last entry pushed is the top of the stack. The blank after the number keeps "e1" from
    // matching "e16".
    EXPECT_TRUE(startsWith(6, bar + "e" + std::to_string(stackRows) + " ")) << con::RowText(6);
    EXPECT_TRUE(startsWith(c.keyRow - 3, bar + "e1 ")) << con::RowText(c.keyRow - 3);
    EXPECT_EQ(at(1, c.keyRow - 2), '\xC0') << "the stack's box ends above the place row";
    // The boxes reach the last column; the output's box ends where its share of the rows ends.
    EXPECT_EQ(at(c.columns, 1), '\xBF');
    EXPECT_EQ(at(c.columns, 5), '\xBF');
    EXPECT_EQ(at(21, c.outputBottom), '\xC0');
    // The next box on the right begins directly below the output's, with no row between them.
    EXPECT_EQ(at(21, c.outputBottom + 1), '\xDA');
    EXPECT_EQ(at(c.columns, c.keyRow - 2), '\xD9');
    // The search stops before the accented letter, whose byte in the code page differs from the
    // UTF-8 of this source. The check of the keys' row below does the same.
    EXPECT_NE(testsupport::TrimmedRow(c.keyRow - 1).find("only: 1/1. l"), std::string::npos);
    EXPECT_EQ(testsupport::TrimmedRow(c.keyRow).rfind("\x1A,Sz", 0), 0u);
    EXPECT_EQ(con::CursorRow(), c.keyRow);
  }
}

TEST(Stepper, TheTokenBeingReadIsMarkedAndTheOnesReadAreDimmed) {
  struct Case {
    const char* name;
    const char* noColour;  // NO_COLOR's value; null: unset
    std::uint8_t read;
    std::uint8_t active;
    std::uint8_t unread;
  };
  const Case cases[] = {
      {"colours: dark grey, reverse video, plain", nullptr, 0x08, 0x70, 0x07},
      {"NO_COLOR: plain, bold, plain", "1", 0x07, 0x0F, 0x07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.noColour) setenv("NO_COLOR", c.noColour, 1);
    // One Right makes "+" the token being read, so the line has one token of each kind: "a" read,
    // "+" active, "b" unread.
    con::StartInProcess(con::CodePage::cp437, std::string("\0M\x1b", 3));
    (void)con::RunStepper(TwoPhases(), kLanguage);
    // The variable belongs to the whole process and would otherwise carry over into the tests that
    // follow.
    unsetenv("NO_COLOR");
    // The line "a+b" in columns 2..4 of row 2, the "+" being read; its mark below it.
    EXPECT_EQ(testsupport::CellAttribute(2, 2), c.read);
    EXPECT_EQ(testsupport::CellAttribute(3, 2), c.active);
    EXPECT_EQ(testsupport::CellAttribute(4, 2), c.unread);
    // The bar, a blank under "a", the mark under "+", 76 blanks and the closing bar fill the 80
    // columns.
    EXPECT_EQ(testsupport::TrimmedRow(3), "\xB3 ^" + std::string(76, ' ') + "\xB3");
  }
}

TEST(Stepper, AStackTallerThanItsColumnShowsItsTopAndTheCountOfTheRest) {
  con::Stepping stepping;
  con::StepperStep step{std::nullopt, {}, {}, "rule"};
  // Here the stack starts empty, so twenty entries leave 20 - 15 = 5 for the count. Rows 6 to 20
  // run from e20 down to e6.
  for (int i = 1; i <= 20; ++i) step.stack.push_back("e" + std::to_string(i));
  stepping.phases.push_back({"only", "line", "stack", "output", "rule", "x", {{"x", 1}}, {step}});
  con::StartInProcess(con::CodePage::cp437, "\x1b");
  (void)con::RunStepper(stepping, kLanguage);
  const std::vector<std::string> rows = LastDumpRows();
  const auto starts = [](const std::string& row, const std::string& start) {
    return row.compare(0, start.size(), start) == 0;
  };
  EXPECT_TRUE(starts(rows[6], "│e20 ")) << rows[6] << ": the top at the top";
  EXPECT_TRUE(starts(rows[20], "│e6 ")) << rows[20];
  EXPECT_TRUE(starts(rows[21], "│↓ még 5 ")) << rows[21];
}

TEST(Stepper, ALineWiderThanItsAreaKeepsTheTokenBeingReadInSight) {
  std::string line;
  std::vector<con::StepperToken> tokens;
  for (int i = 0; i < 40; ++i) {
    const std::string text = "t" + std::to_string(i);
    // The column is taken before the text is added. Ten tokens of three characters and thirty of
    // four, blanks included, make 150 columns, and t38 starts at 143, far outside the box until
    // the line is shifted.
    tokens.push_back({text, line.size() + 1});
    line += text + " ";
  }
  con::Stepping stepping;
  stepping.phases.push_back(
      {"only", "line", "stack", "output", "rule", line, tokens, {{38, {}, {}, "rule"}}});
  con::StartInProcess(con::CodePage::cp437, "\x1b");
  (void)con::RunStepper(stepping, kLanguage);
  const std::string row = testsupport::TrimmedRow(2);
  const std::string marks = testsupport::TrimmedRow(3);
  const std::size_t at = row.find("t38 ");
  ASSERT_NE(at, std::string::npos) << row;
  // Both rows have one byte for each column, so equal indexes mean that the mark is right under
  // the token. It is as wide as the token and leaves out the blank.
  EXPECT_EQ(marks.find('^'), at);
  EXPECT_EQ(marks.substr(at, 4), "^^^ ");
}

TEST(Stepper, TheViewsTextsReadTheSameInBothCodePages) {
  std::vector<std::string> dumps;
  for (const con::CodePage page : {con::CodePage::cp437, con::CodePage::cp852}) {
    // Tab brings the second phase into the log too, so the comparison covers the view of both.
    con::StartInProcess(page, std::string("\x09\x1b", 2));
    (void)con::RunStepper(TwoPhases(), kLanguage);
    dumps.push_back(con::DumpLog());
  }
  EXPECT_EQ(dumps[0], dumps[1]);
}

TEST(Stepper, ARefusalShowsItsCaretAndTakesOnlyEnterAndEsc) {
  con::Stepping stepping;
  stepping.refusal = con::StepperRefusal{"line", "2+*3", 3, "fault", "the message"};
  // Right, Space and Tab would move between steps, but here they are passed over until Enter asks
  // for a new text.
  con::StartInProcess(con::CodePage::cp437, std::string("\0M \x09\r", 6));
  EXPECT_EQ(con::RunStepper(stepping, kLanguage), con::StepperExit::sxNewText);
  const std::vector<std::string> rows = LastDumpRows();
  EXPECT_EQ(rows[2], "│2+*3" + std::string(74, ' ') + "│");
  // The refusal's place 3 is the "*"; with the bar in front, its caret stands in column 4 of the
  // screen.
  EXPECT_EQ(rows[3], "│  ^" + std::string(75, ' ') + "│");
  // The bar takes three bytes in UTF-8 and the message eleven, together the 14 compared.
  EXPECT_EQ(rows[6].substr(0, 14), "│the message");
  EXPECT_EQ(rows[24], "Enter:új  Esc:kilép");
  EXPECT_EQ(testsupport::SplitDumps(con::DumpLog()).size(), 4u) << "one key wait per key";
}

TEST(Stepper, FillStepTextPutsTheValuesInTheirPlaces) {
  // A number without a value, {3} here, leaves nothing in its place, while braces that hold no
  // number stay as they are.
  EXPECT_EQ(con::FillStepText("{2} after {1}, {1} again; {3} none", {"a", "b"}),
            "b after a, a again;  none");
  EXPECT_EQ(con::FillStepText("{x} {", {"a"}), "{x} {");
}

}  // namespace
