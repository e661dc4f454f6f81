// The screen model through the layer's calls: window, writing, wrapping, scrolling, attributes.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "screen_support.h"

namespace {

using contest::AttrAt;
using contest::Trimmed;

TEST(Screen, StartsBlankInTheNormalAttribute) {
  con::StartInProcess(con::CodePage::cp437, "");
  for (std::size_t i = 0; i < con::kScreenBytes; i += 2) {
    ASSERT_EQ(con::Cells()[i], ' ');
    ASSERT_EQ(con::Cells()[i + 1], con::kNormalAttribute);
  }
  EXPECT_EQ(con::TextAttr(), 0x07);
  EXPECT_EQ(con::StartupAttr(), 0x07);
  EXPECT_EQ(con::WhereX(), 1);
  EXPECT_EQ(con::WhereY(), 1);
}

TEST(Screen, WritingPastTheWindowsLastRowScrollsOnlyTheWindow) {
  con::StartInProcess(con::CodePage::cp437, "");
  con::GotoXY(1, 1);
  con::WriteLayer("top");
  con::GotoXY(1, 5);
  con::WriteLayer("below");
  con::Window(3, 2, 6, 4);  // four columns, three rows
  con::TextBackground(1);
  con::WriteLayer("aaaabbbbccccdd");
  EXPECT_EQ(Trimmed(1), "top");
  EXPECT_EQ(Trimmed(2), "  bbbb");
  EXPECT_EQ(Trimmed(3), "  cccc");
  EXPECT_EQ(Trimmed(4), "  dd");
  EXPECT_EQ(Trimmed(5), "below");
  EXPECT_EQ(con::WhereX(), 3);
  EXPECT_EQ(con::WhereY(), 3);
  EXPECT_EQ(AttrAt(6, 4), 0x17) << "the scrolled-in row is blank in the current attribute";
  EXPECT_EQ(AttrAt(7, 4), 0x07) << "outside the window nothing changes";
}

// A row's text when `text` starts in column 11; an empty text is an empty row.
std::string InWindow(const std::string& text) {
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
    con::Window(11, 3, 18, 6);  // eight columns
    con::WriteLayer(c.bytes);
    EXPECT_EQ(Trimmed(3), InWindow(c.row1));
    EXPECT_EQ(Trimmed(4), InWindow(c.row2));
    EXPECT_EQ(con::WhereX(), c.x);
    EXPECT_EQ(con::WhereY(), c.y);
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
    con::Window(5, 5, 20, 10);
    con::GotoXY(3, 2);
    con::Window(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(con::WhereX(), 3);
    EXPECT_EQ(con::WhereY(), 2);
    con::ClrScr();
    con::WriteLayer("x");
    EXPECT_EQ(con::RowText(5)[4], 'x');
  }
}

TEST(Screen, WindowHasOneCellAndGotoOutsideIsIgnored) {
  con::StartInProcess(con::CodePage::cp437, "");
  con::Window(80, 25, 80, 25);
  con::GotoXY(2, 1);
  EXPECT_EQ(con::WhereX(), 1);
  con::WriteLayer("ab");  // every glyph scrolls the one-cell window
  EXPECT_EQ(con::RowText(25)[79], ' ');
  con::WriteLayer("c");
  EXPECT_EQ(con::RowText(24)[79], ' ');
  con::Window(1, 1, 80, 25);
  con::GotoXY(80, 25);
  EXPECT_EQ(con::WhereX(), 80);
  con::GotoXY(81, 1);
  con::GotoXY(1, 0);
  EXPECT_EQ(con::WhereX(), 80);
  EXPECT_EQ(con::WhereY(), 25);
}

TEST(Screen, ClrScrFillsOnlyTheWindowWithTheCurrentAttribute) {
  con::StartInProcess(con::CodePage::cp437, "");
  con::WriteLayer(std::string(80 * 3, '#'));
  con::Window(2, 2, 4, 2);
  con::TextColor(15);
  con::TextBackground(4);
  con::ClrScr();
  EXPECT_EQ(Trimmed(2), "#   " + std::string(76, '#'));
  EXPECT_EQ(AttrAt(2, 2), 0x4F);
  EXPECT_EQ(AttrAt(4, 2), 0x4F);
  EXPECT_EQ(AttrAt(5, 2), 0x07);
  EXPECT_EQ(AttrAt(2, 1), 0x07);
  EXPECT_EQ(con::WhereX(), 1);
  EXPECT_EQ(con::WhereY(), 1);
}

TEST(Screen, AttributeOperations) {
  struct Case {
    const char* name;
    void (*apply)();
    std::uint8_t expected;
  };
  const Case cases[] = {
      {"text colour keeps the background", [] { con::TextColor(14); }, 0x1E},
      {"text colour with blink", [] { con::TextColor(4 + con::kBlink); }, 0x94},
      {"text colour above 15 keeps its low bits", [] { con::TextColor(0x7F); }, 0x1F},
      {"background takes the low three bits", [] { con::TextBackground(12); }, 0x47},
      {"high video sets bit 3", [] { con::HighVideo(); }, 0x1F},
      {"low video clears bit 3", [] { con::TextColor(15), con::LowVideo(); }, 0x17},
      {"norm video is the start-up attribute", [] { con::NormVideo(); }, 0x07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con::StartInProcess(con::CodePage::cp437, "");
    con::TextBackground(1);
    c.apply();
    EXPECT_EQ(con::TextAttr(), c.expected);
    con::WriteLayer("A");
    EXPECT_EQ(AttrAt(1, 1), c.expected);
  }
}

TEST(Screen, ScreenMemoryIsSavedAndRestoredWhole) {
  con::StartInProcess(con::CodePage::cp437, "");
  con::TextColor(10);
  con::WriteLayer("kept");
  const con::ScreenMemory saved = con::SaveScreen();
  EXPECT_EQ(saved[0], 'k');
  EXPECT_EQ(saved[1], 0x0A);
  con::Window(1, 1, 10, 3);
  con::TextBackground(4);
  con::ClrScr();
  con::WriteLayer("notice");
  con::RestoreScreen(saved);
  EXPECT_EQ(con::Cells(), saved);
  EXPECT_EQ(Trimmed(1), "kept");
}

}  // namespace
