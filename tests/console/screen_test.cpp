// The screen model through the layer's calls: window, writing, wrapping, scrolling, attributes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/testing.h"
#include "tests/support/screen.h"

namespace {

using testsupport::CellAttribute;
using testsupport::TrimmedRow;

// Writes through the console layer and reads the cells back by screen position, while the cursor
// is counted from the window's own corner. StartInProcess gives each test, and each turn of a
// loop, a blank screen with the whole of it as window, so no case sees what another left. Window,
// cursor and current attribute are state shared by the layer's calls: SetWindow and the colour
// calls must come before the write they are to affect.
TEST(Screen, StartsBlankInTheNormalAttribute) {
  con::StartInProcess(con::CodePage::cp437, "");
  // A cell is two bytes, the glyph and then its attribute, hence the step of two.
  for (std::size_t i = 0; i < con::kScreenBytes; i += 2) {
    ASSERT_EQ(con::Cells()[i], ' ');
    ASSERT_EQ(con::Cells()[i + 1], con::kNormalAttribute);
  }
  EXPECT_EQ(con::Attribute(), 0x07);
  EXPECT_EQ(con::StartupAttribute(), 0x07);
  EXPECT_EQ(con::CursorColumn(), 1);
  EXPECT_EQ(con::CursorRow(), 1);
}

TEST(Screen, WritingPastTheWindowsLastRowScrollsOnlyTheWindow) {
  con::StartInProcess(con::CodePage::cp437, "");
  con::MoveCursor(1, 1);
  con::WriteLayer("top");
  con::MoveCursor(1, 5);
  con::WriteLayer("below");
  con::SetWindow(3, 2, 6, 4);  // four columns, three rows
  con::SetBackground(1);
  // Fourteen letters go into twelve cells: filling the third row scrolls "aaaa" out, and "dd"
  // lands on the last row. The cursor's (3, 3) in the window is column 5, row 4 of the screen.
  con::WriteLayer("aaaabbbbccccdd");
  EXPECT_EQ(TrimmedRow(1), "top");
  EXPECT_EQ(TrimmedRow(2), "  bbbb");
  EXPECT_EQ(TrimmedRow(3), "  cccc");
  EXPECT_EQ(TrimmedRow(4), "  dd");
  EXPECT_EQ(TrimmedRow(5), "below");
  EXPECT_EQ(con::CursorColumn(), 3);
  EXPECT_EQ(con::CursorRow(), 3);
  // Column 6 got no glyph after the scroll, so its 0x17, background 1 with text colour 7, can come
  // only from the blanking.
  EXPECT_EQ(CellAttribute(6, 4), 0x17) << "the scrolled-in row is blank in the current attribute";
  EXPECT_EQ(CellAttribute(7, 4), 0x07) << "outside the window nothing changes";
}

// A row's text when `text` starts in column 11; an empty text is an empty row.
std::string InWindow(const std::string& text) {
  // TrimmedRow cuts a blank row down to nothing, so ten blanks before an empty text could never
  // match.
  return text.empty() ? text : std::string(10, ' ') + text;
}

TEST(Screen, ControlBytesMoveTheCursorInsideTheWindow) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* row1;
    const char* row2;
    int x, y;
  };
  // Worked through: "ab" leaves the cursor in column 3, LF keeps it there and "cd" moves it to 5.
  // After "abc" two BS go from column 4 to 2, where X replaces the "b".
  const Case cases[] = {
      {"CR returns to the first column", "abc\rX", "Xbc", "", 2, 1},
      {"LF moves down keeping the column", "ab\ncd", "ab", "  cd", 5, 2},
      {"CR LF starts the next line", "ab\r\ncd", "ab", "cd", 3, 2},
      {"BS moves left without erasing", "abc\b\bX", "aXc", "", 3, 1},
      {"BS stops at the window's edge", "\b\bX", "X", "", 2, 1},
      {"the bell writes nothing", "a\ab", "ab", "", 3, 1},
      {"a full row wraps to the next", "12345678Z", "12345678", "Z", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con::StartInProcess(con::CodePage::cp437, "");
    // The window stands away from the screen's left edge, so a CR or BS that went to the screen's
    // first column would be noticed.
    con::SetWindow(11, 3, 18, 6);  // eight columns
    con::WriteLayer(c.bytes);
    EXPECT_EQ(TrimmedRow(3), InWindow(c.row1));
    EXPECT_EQ(TrimmedRow(4), InWindow(c.row2));
    EXPECT_EQ(con::CursorColumn(), c.x);
    EXPECT_EQ(con::CursorRow(), c.y);
  }
}

// A run of every length from every column of a row: each glyph in its cell with the current
// attribute, the cells around the run as they were.
TEST(Screen, ARunOfGlyphsTakesItsCellsWithTheAttributeAndNothingBeside) {
  for (int length = 1; length <= 40; ++length) {
    // The last glyph is in column + length - 1, at most 80. A run that ends exactly there moves
    // the cursor on but must put nothing on row 4.
    for (int column = 1; column + length <= 81; column += 7) {
      SCOPED_TRACE(std::to_string(length) + " glyphs from column " + std::to_string(column));
      con::StartInProcess(con::CodePage::cp437, "");
      std::string run;
      // Steps of five through 26 letters repeat only after 26 cells, so a run shifted by one cell
      // cannot match.
      for (int i = 0; i < length; ++i) run += static_cast<char>('A' + (i * 5 + column) % 26);
      con::MoveCursor(column, 3);
      con::SetForeground(14);
      con::SetBackground(1);
      con::WriteLayer(run);
      for (int c = 1; c <= 80; ++c) {
        const bool inRun = c >= column && c < column + length;
        ASSERT_EQ(con::RowText(3)[c - 1], inRun ? run[c - column] : ' ') << "column " << c;
        ASSERT_EQ(CellAttribute(c, 3), inRun ? 0x1E : 0x07) << "column " << c;
      }
      ASSERT_EQ(TrimmedRow(4), "");
    }
  }
}

TEST(Screen, InvalidWindowCornersAreIgnored) {
  struct Case {
    const char* name;
    int left, top, right, bottom;
  };
  const Case cases[] = {
      {"left of the screen", 0, 1, 10, 10},  {"above the screen", 1, 0, 10, 10},
      {"right of the screen", 1, 1, 81, 10}, {"below the screen", 1, 1, 10, 26},
      {"crossed columns", 10, 1, 9, 10},     {"crossed rows", 1, 10, 10, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con::StartInProcess(con::CodePage::cp437, "");
    con::SetWindow(5, 5, 20, 10);
    // An accepted SetWindow would move the cursor to the new window's corner; a cursor still at
    // (3, 2) shows that the call did nothing.
    con::MoveCursor(3, 2);
    con::SetWindow(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(con::CursorColumn(), 3);
    EXPECT_EQ(con::CursorRow(), 2);
    // Clearing sends the cursor to the window's first cell, so the "x" shows where the window is:
    // column 5 of row 5, index 4 in the text.
    con::ClearWindow();
    con::WriteLayer("x");
    EXPECT_EQ(con::RowText(5)[4], 'x');
  }
}

TEST(Screen, WindowHasOneCellAndGotoOutsideIsIgnored) {
  con::StartInProcess(con::CodePage::cp437, "");
  con::SetWindow(80, 25, 80, 25);
  con::MoveCursor(2, 1);
  EXPECT_EQ(con::CursorColumn(), 1);
  con::WriteLayer("ab");  // every glyph scrolls the one-cell window
  // The wrap comes with the glyph itself, not with the next one, so the cell is blank again after
  // the "b".
  EXPECT_EQ(con::RowText(25)[79], ' ');
  con::WriteLayer("c");
  EXPECT_EQ(con::RowText(24)[79], ' ');
  con::SetWindow(1, 1, 80, 25);
  con::MoveCursor(80, 25);
  EXPECT_EQ(con::CursorColumn(), 80);
  con::MoveCursor(81, 1);
  con::MoveCursor(1, 0);
  EXPECT_EQ(con::CursorColumn(), 80);
  EXPECT_EQ(con::CursorRow(), 25);
}

TEST(Screen, ClrScrFillsOnlyTheWindowWithTheCurrentAttribute) {
  con::StartInProcess(con::CodePage::cp437, "");
  con::WriteLayer(std::string(80 * 3, '#'));
  con::SetWindow(2, 2, 4, 2);
  con::SetForeground(15);
  con::SetBackground(4);
  con::ClearWindow();
  // One hash, three cleared cells and 76 hashes make up the 80 columns.
  EXPECT_EQ(TrimmedRow(2), "#   " + std::string(76, '#'));
  EXPECT_EQ(CellAttribute(2, 2), 0x4F);
  EXPECT_EQ(CellAttribute(4, 2), 0x4F);
  EXPECT_EQ(CellAttribute(5, 2), 0x07);
  EXPECT_EQ(CellAttribute(2, 1), 0x07);
  EXPECT_EQ(con::CursorColumn(), 1);
  EXPECT_EQ(con::CursorRow(), 1);
}

TEST(Screen, AttributeOperations) {
  struct Case {
    const char* name;
    void (*apply)();
    std::uint8_t expected;
  };
  // Each case starts from 0x17. Blink is bit 7, so colour 4 with it gives 0x80 + 0x10 + 4 = 0x94;
  // background 12 is binary 1100, whose low three bits are 4, giving 0x47.
  const Case cases[] = {
      {"text colour keeps the background", [] { con::SetForeground(14); }, 0x1E},
      {"text colour with blink", [] { con::SetForeground(4 + con::kBlink); }, 0x94},
      {"text colour above 15 keeps its low bits", [] { con::SetForeground(0x7F); }, 0x1F},
      {"background takes the low three bits", [] { con::SetBackground(12); }, 0x47},
      {"high video sets bit 3", [] { con::SetHighIntensity(); }, 0x1F},
      {"norm video is the start-up attribute", [] { con::RestoreStartupAttribute(); }, 0x07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con::StartInProcess(con::CodePage::cp437, "");
    con::SetBackground(1);
    c.apply();
    EXPECT_EQ(con::Attribute(), c.expected);
    con::WriteLayer("A");
    EXPECT_EQ(CellAttribute(1, 1), c.expected);
  }
}

TEST(Screen, ScreenMemoryIsSavedAndRestoredWhole) {
  con::StartInProcess(con::CodePage::cp437, "");
  con::SetForeground(10);
  con::WriteLayer("kept");
  const con::ScreenMemory saved = con::SaveScreen();
  EXPECT_EQ(saved[0], 'k');
  EXPECT_EQ(saved[1], 0x0A);
  con::SetWindow(1, 1, 10, 3);
  con::SetBackground(4);
  con::ClearWindow();
  con::WriteLayer("notice");
  con::RestoreScreen(saved);
  // The comparison covers attributes as well as glyphs, so a red cell left from the notice would
  // fail it even where the text is right.
  EXPECT_TRUE(std::ranges::equal(con::Cells(), saved));
  EXPECT_EQ(TrimmedRow(1), "kept");
}

}  // namespace
