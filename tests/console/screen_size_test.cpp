// The screen model at another size than 80x25: windows and wrapping at the new width, what a
// resize keeps, the 80x25 memory of a larger screen, and the layer's following of the terminal's
// size (reported to ReadKeyCode only for a program that asked for it).
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/screen.h"
#include "console/testing.h"
#include "tests/support/screen.h"

namespace {

// Reads back whole rows of a screen after writes, window changes and resizes. The first tests work
// on a con::Screen of their own, which holds its cells, window and cursor in 1-based screen
// coordinates. The ScreenSizeLayer tests go through the console layer's shared state instead, so
// each begins with StartInProcess, which also queues the keys. There the terminal's size reaches
// the screen only after FollowTerminalSize, and later changes arrive among the key codes. Rows are
// compared without trailing blanks, so an expected text spells out just the blanks in front.
std::string RowOf(const con::Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= screen.width(); ++column) {
    text += static_cast<char>(screen.CharAt(column, row));
  }
  return testsupport::TrimmedRight(text);
}

TEST(ScreenSize, WindowsReachTheNewEdgesAndNoFurther) {
  con::Screen screen;
  screen.Resize(120, 40);
  EXPECT_EQ(screen.width(), 120);
  EXPECT_EQ(screen.height(), 40);
  EXPECT_TRUE(screen.SetWindow(90, 30, 120, 40));
  // A refused window must leave the accepted one in force, which the comparison after the two
  // refusals shows.
  EXPECT_FALSE(screen.SetWindow(90, 30, 121, 40));
  EXPECT_FALSE(screen.SetWindow(90, 30, 120, 41));
  EXPECT_EQ(screen.window(), (con::WindowRect{90, 30, 120, 40}));
  // SetCursor pulls a place outside back to the last cell, whereas the layer's MoveCursor ignores
  // one.
  screen.SetCursor(500, 500);
  EXPECT_EQ(screen.column(), 120);
  EXPECT_EQ(screen.row(), 40);
}

TEST(ScreenSize, WritesWrapAtTheNewWidth) {
  con::Screen screen;
  screen.Resize(120, 40);
  (void)screen.Write(con::WriteMode::wmWindow, std::string(125, 'a'));
  // 125 letters are 120 on row 1 and five on row 2, which leaves the cursor in column 6.
  EXPECT_EQ(RowOf(screen, 1), std::string(120, 'a'));
  EXPECT_EQ(RowOf(screen, 2), "aaaaa");
  EXPECT_EQ(screen.column(), 6);

  // A window beyond the 80x25 corner wraps at its own right edge and scrolls only itself.
  ASSERT_TRUE(screen.SetWindow(101, 38, 120, 40));
  (void)screen.Write(con::WriteMode::wmWindow,
                     std::string(20, 'b') + std::string(20, 'c') + std::string(20, 'd') + "e");
  // The window is 20 columns by three rows and gets 61 letters. The b, c and d runs fill its rows,
  // the window scrolls once, the b's are lost and the "e" stands alone on row 40.
  EXPECT_EQ(RowOf(screen, 38), std::string(100, ' ') + std::string(20, 'c'));
  EXPECT_EQ(RowOf(screen, 39), std::string(100, ' ') + std::string(20, 'd'));
  EXPECT_EQ(RowOf(screen, 40), std::string(100, ' ') + "e");
  EXPECT_EQ(RowOf(screen, 1), std::string(120, 'a')) << "the rest of the screen stays";

  // The console device wraps at the screen's last column.
  screen.SetCursor(115, 10);
  (void)screen.Write(con::WriteMode::wmScreen, "0123456789");
  // Columns 115 to 120 take six digits. The other four start at column 1, not at column 101,
  // because wmScreen pays no heed to the window still set.
  EXPECT_EQ(RowOf(screen, 10), std::string(114, ' ') + "012345");
  EXPECT_EQ(RowOf(screen, 11), "6789");
}

TEST(ScreenSize, AResizeKeepsTheCellsBothSizesHave) {
  con::Screen screen;
  // An attribute other than the normal one lets the checks tell kept cells from cells that a
  // resize adds.
  screen.SetAttr(0x1E);
  ASSERT_TRUE(screen.SetWindow(1, 1, 80, 25));
  screen.SetCursor(75, 25);
  (void)screen.Write(con::WriteMode::wmWindow, "corn");
  EXPECT_EQ(RowOf(screen, 25), std::string(74, ' ') + "corn");

  screen.Resize(100, 30);
  EXPECT_EQ(RowOf(screen, 25), std::string(74, ' ') + "corn");
  EXPECT_EQ(screen.AttrAt(75, 25), 0x1E);
  EXPECT_EQ(RowOf(screen, 26), "") << "the rows that come in are blank";
  EXPECT_EQ(screen.AttrAt(100, 30), con::kNormalAttribute);
  // A window that covered the whole 80x25 screen grows with it, while a smaller one keeps its
  // corners, as the next resize shows.
  EXPECT_EQ(screen.window(), (con::WindowRect{1, 1, 100, 30})) << "the whole screen stays whole";

  ASSERT_TRUE(screen.SetWindow(10, 5, 95, 28));
  screen.Resize(120, 40);
  EXPECT_EQ(screen.window(), (con::WindowRect{10, 5, 95, 28})) << "a window that fits stays";
  screen.SetCursor(110, 35);
  // The right edge 95 and the bottom 28 lie outside 90x25, so the window becomes the whole screen
  // and the cursor is drawn in to the last cell.
  screen.Resize(90, 25);
  EXPECT_EQ(screen.window(), (con::WindowRect{1, 1, 90, 25})) << "one that does not fit goes";
  EXPECT_EQ(screen.column(), 90);
  EXPECT_EQ(screen.row(), 25);
  EXPECT_EQ(RowOf(screen, 25), std::string(74, ' ') + "corn");
}

TEST(ScreenSize, TheMemoryOfALargerScreenIsItsTopLeftCorner) {
  con::Screen screen;
  screen.Resize(120, 40);
  screen.SetCursor(79, 25);
  (void)screen.Write(con::WriteMode::wmScreen, "xyz");
  const con::ScreenMemory memory = screen.Memory();
  // The glyphs stand in columns 79, 80 and 81. The memory ends at column 80, so "z" can be read
  // from the screen alone.
  EXPECT_EQ(memory[con::CellOffset(79, 25)], 'x');
  EXPECT_EQ(memory[con::CellOffset(80, 25)], 'y');
  EXPECT_EQ(screen.CharAt(81, 25), 'z');

  // The memory restored goes back into the corner; the rest of the screen stays.
  con::Screen other;
  other.Resize(120, 40);
  other.SetCursor(1, 40);
  (void)other.Write(con::WriteMode::wmScreen, "kept");
  other.SetCells(memory);
  EXPECT_EQ(RowOf(other, 25), std::string(78, ' ') + "xy");
  EXPECT_EQ(RowOf(other, 40), "kept");
}

TEST(ScreenSize, AnImageOfAnotherSizeFillsWhatItCoversAndBlanksTheRest) {
  con::Screen screen;
  screen.Resize(100, 30);
  (void)screen.Write(con::WriteMode::wmWindow, std::string(3000, '#'));
  // The image is ten columns narrower and ten rows shorter than the screen, and its one glyph sits
  // in its last cell. Hashes left anywhere would mean that a cell was neither covered nor blanked.
  con::ScreenImage image(90, 20);
  image.cells[image.Offset(90, 20)] = 'q';
  screen.SetCells(image);
  EXPECT_EQ(RowOf(screen, 20), std::string(89, ' ') + "q");
  EXPECT_EQ(RowOf(screen, 21), "");
  EXPECT_EQ(RowOf(screen, 1), "");
  EXPECT_EQ(screen.AttrAt(100, 30), con::kNormalAttribute);
}

// Reads one key code and, for an extended key, its second code.
std::pair<int, int> ReadKeyCodes() {
  const int first = con::ReadKeyCode();
  // A first code of 0 announces a second one, which must be read at once or it would pass for the
  // next key. A plain "a" gives {'a', -1}.
  return {first, first == 0 ? con::ReadKeyCode() : -1};
}

TEST(ScreenSizeLayer, AProgramThatFollowsTheTerminalTakesItsSizeAndHearsOfEachChange) {
  con::StartInProcess(con::CodePage::cp852, "ab");
  con::SetInProcessTerminalSize(120, 40);
  EXPECT_EQ(con::ScreenColumns(), 80) << "only a program that asks follows the terminal";
  // The size set earlier is taken here at once and without a report: the first report read below
  // belongs to the change to 200x60.
  con::FollowTerminalSize();
  EXPECT_EQ(con::ScreenColumns(), 120);
  EXPECT_EQ(con::ScreenRows(), 40);
  con::SetWindow(1, 1, 120, 40);
  con::MoveCursor(118, 40);
  EXPECT_EQ(con::CursorColumn(), 118);

  con::SetInProcessTerminalSize(200, 60);
  EXPECT_EQ(ReadKeyCodes(), (std::pair{0, int{con::scan::kScreenResized}}));
  EXPECT_EQ(con::ScreenColumns(), 200);
  EXPECT_EQ(con::ScreenRows(), 60);
  EXPECT_EQ(con::RowText(60).size(), 200u);
  EXPECT_EQ(ReadKeyCodes(), (std::pair{int{'a'}, -1})) << "the keys come after it";

  // Never smaller than 80x25 (a smaller terminal shows the request to enlarge it).
  con::SetInProcessTerminalSize(70, 20);
  EXPECT_EQ(ReadKeyCodes(), (std::pair{0, int{con::scan::kScreenResized}}));
  EXPECT_EQ(con::ScreenColumns(), 80);
  EXPECT_EQ(con::ScreenRows(), 25);
  // And never larger than the largest screen.
  con::SetInProcessTerminalSize(1000, 1000);
  EXPECT_EQ(ReadKeyCodes(), (std::pair{0, int{con::scan::kScreenResized}}));
  EXPECT_EQ(con::ScreenColumns(), con::kMostColumns);
  EXPECT_EQ(con::ScreenRows(), con::kMostRows);
  EXPECT_EQ(ReadKeyCodes(), (std::pair{int{'b'}, -1}));
}

TEST(ScreenSizeLayer, AProgramThatDoesNotFollowItStaysAtEightyByTwentyFive) {
  con::StartInProcess(con::CodePage::cp852, "a");
  con::SetInProcessTerminalSize(120, 40);
  EXPECT_EQ(ReadKeyCodes(), (std::pair{int{'a'}, -1}));
  EXPECT_EQ(con::ScreenColumns(), 80);
  EXPECT_EQ(con::ScreenRows(), 25);
  EXPECT_EQ(con::SaveScreen().size(), con::kScreenBytes);
}

TEST(ScreenSizeLayer, TheLineEditorPassesOverAChange) {
  con::StartInProcess(con::CodePage::cp852, "abc\r");
  con::FollowTerminalSize();
  con::SetInProcessTerminalSize(100, 30);
  // The report waits ahead of the "a"; the editor must drop both of its codes, or they would end
  // up in the line.
  EXPECT_EQ(con::Input().ReadLine(), "abc");
  EXPECT_EQ(con::ScreenColumns(), 100);
  EXPECT_EQ(testsupport::TrimmedRow(1), "abc");
}

}  // namespace
