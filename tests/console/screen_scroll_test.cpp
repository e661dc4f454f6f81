// The screen model's scrolling and its writing of whole texts: a scroll moves exactly the cells of
// its area, and a text written at once leaves the same screen as its bytes written one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "console/screen.h"

namespace {

// Every cell different from its neighbours, so a cell moved to a wrong place shows.
con::ScreenImage Patterned(int width = con::kColumns, int height = con::kRows) {
  con::ScreenImage image(width, height);
  for (std::size_t i = 0; i < image.cells.size(); i += 2) {
    image.cells[i] = static_cast<std::uint8_t>('!' + (i / 2) % 90);
    image.cells[i + 1] = static_cast<std::uint8_t>(1 + (i / 2) % 127);
  }
  return image;
}

// A screen of the image's size showing it.
con::Screen ScreenShowing(const con::ScreenImage& image) {
  con::Screen screen;
  screen.Resize(image.width, image.height);
  screen.SetCells(image);
  return screen;
}

// The screen `before` after one scroll of `area`: each row of the area takes the row below it,
// the bottom row is blank in `attribute` (or keeps its attributes when it is < 0).
con::ScreenImage Scrolled(const con::ScreenImage& before, const con::WindowRect& area,
                          int attribute) {
  con::ScreenImage after = before;
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int column = area.left; column <= area.right; ++column) {
      const std::size_t to = before.Offset(column, row);
      if (row < area.bottom) {
        after.cells[to] = before.cells[before.Offset(column, row + 1)];
        after.cells[to + 1] = before.cells[before.Offset(column, row + 1) + 1];
      } else {
        after.cells[to] = ' ';
        if (attribute >= 0) after.cells[to + 1] = static_cast<std::uint8_t>(attribute);
      }
    }
  }
  return after;
}

bool Shows(const con::Screen& screen, const con::ScreenImage& image) {
  return screen.width() == image.width && std::ranges::equal(screen.Cells(), image.cells);
}

TEST(ScreenScroll, MovesOnlyTheAreaAndBlanksItsBottomRow) {
  struct Case {
    const char* name;
    con::ScreenSize size;
    con::WindowRect area;
  };
  const con::ScreenSize standard{80, 25}, larger{120, 40};
  const Case cases[] = {
      {"the whole screen", standard, {1, 1, 80, 25}},
      {"inside a frame", standard, {2, 2, 79, 23}},
      {"along the left edge", standard, {1, 5, 30, 12}},
      {"along the right edge", standard, {41, 3, 80, 20}},
      {"one column", standard, {40, 1, 40, 25}},
      {"one row", standard, {10, 7, 70, 7}},
      {"one cell", standard, {80, 25, 80, 25}},
      {"two rows of full width", standard, {1, 24, 80, 25}},
      {"a larger whole screen", larger, {1, 1, 120, 40}},
      {"past the 80x25 corner", larger, {81, 26, 120, 40}},
      {"the larger screen's first 80 columns", larger, {1, 1, 80, 40}},
      {"two rows of the larger width", larger, {1, 39, 120, 40}},
      {"the larger screen's last cell", larger, {120, 40, 120, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const con::WindowRect& a = c.area;
    const con::ScreenImage before = Patterned(c.size.width, c.size.height);

    con::Screen layer = ScreenShowing(before);
    ASSERT_TRUE(layer.SetWindow(a.left, a.top, a.right, a.bottom));
    layer.SetAttr(0x1E);
    layer.SetCursor(a.left, a.bottom);
    const std::uint64_t version = layer.version();
    EXPECT_EQ(layer.Write(con::WriteMode::wmWindow, "\n"), 0);
    EXPECT_TRUE(Shows(layer, Scrolled(before, a, 0x1E)));
    EXPECT_NE(layer.version(), version) << "a scroll is a change";

    // The console device scrolls the whole screen whatever the window, keeping attributes.
    con::Screen device = ScreenShowing(before);
    ASSERT_TRUE(device.SetWindow(a.left, a.top, a.right, a.bottom));
    device.SetCursor(a.left, c.size.height);
    EXPECT_EQ(device.Write(con::WriteMode::wmScreen, "\n"), 0);
    EXPECT_TRUE(Shows(device, Scrolled(before, {1, 1, c.size.width, c.size.height}, -1)));
  }
}

// Writes `bytes` one at a time, so every glyph is a run of its own. Counts the bells.
int PutBytes(con::Screen& screen, std::string_view bytes, con::WriteMode mode) {
  int bells = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) bells += screen.Write(mode, bytes.substr(i, 1));
  return bells;
}

// Every byte value at every place of a text, beside a byte below 14 that is no control byte, a
// byte of 14 and a control byte: the glyph runs must end at exactly the control bytes however
// the bytes fall in eight-byte words.
TEST(ScreenScroll, GlyphRunsEndAtTheControlBytesWhereverTheyFall) {
  for (int value = 0; value < 256; ++value) {
    for (std::size_t place = 0; place < 17; ++place) {
      std::string bytes(40, 'A');
      bytes[place] = static_cast<char>(value);
      bytes[place + 1] = '\x0e';
      bytes[place + 3] = '\t';
      bytes[place + 4] = value % 2 == 0 ? '\n' : '\b';
      bytes[23] = '\x0e';
      bytes[31] = '\r';
      con::Screen settled, texts;
      for (con::Screen* screen : {&settled, &texts}) {
        ASSERT_TRUE(screen->SetWindow(3, 2, 30, 4));
        screen->SetCursor(20, 4);
      }
      const int bells = PutBytes(settled, bytes, con::WriteMode::wmWindow);
      ASSERT_EQ(texts.Write(con::WriteMode::wmWindow, bytes), bells) << value << " at " << place;
      ASSERT_EQ(texts.Memory(), settled.Memory()) << value << " at " << place;
      ASSERT_EQ(texts.column(), settled.column()) << value << " at " << place;
      ASSERT_EQ(texts.row(), settled.row()) << value << " at " << place;
    }
  }
}

// Random texts (long runs, control bytes, many scrolls), windows, cursor moves, erasing, clearing
// and reads, on a screen of `size` written byte by byte and one written a whole text at a time:
// both must show the same screen at every read.
void CompareTextAndByteWrites(con::ScreenSize size, int trials) {
  const int width = size.width, height = size.height;
  std::mt19937 rng(20261222);
  auto pick = [&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  const char kControls[] = {'\a', '\b', '\n', '\r'};
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE(trial);
    // Written byte by byte, and a text at a time.
    con::Screen settled = ScreenShowing(Patterned(width, height));
    con::Screen texts = ScreenShowing(Patterned(width, height));
    for (int step = 0; step < 40; ++step) {
      SCOPED_TRACE(step);
      const int operation = pick(0, 12);
      if (operation <= 4) {
        std::string bytes;
        const int length = pick(0, 400);
        while (static_cast<int>(bytes.size()) < length) {
          if (pick(0, 4) == 0) {
            bytes += kControls[pick(0, 3)];
          } else {
            bytes.append(static_cast<std::size_t>(pick(1, 100)), static_cast<char>(pick(0, 255)));
          }
        }
        const auto mode = operation == 4 ? con::WriteMode::wmScreen : con::WriteMode::wmWindow;
        const int bells = PutBytes(settled, bytes, mode);
        ASSERT_EQ(texts.Write(mode, bytes), bells);
        ASSERT_EQ(bells, std::count(bytes.begin(), bytes.end(), '\a'));
      } else if (operation == 5) {
        const int left = pick(1, width), top = pick(1, height);
        const int right = pick(left - 1, width), bottom = pick(top, height);
        ASSERT_EQ(texts.SetWindow(left, top, right, bottom),
                  settled.SetWindow(left, top, right, bottom));
      } else if (operation == 6) {
        settled.ClearWindow();
        texts.ClearWindow();
      } else if (operation == 7) {
        const int column = pick(0, width + 1), row = pick(0, height + 1);
        settled.SetCursor(column, row);
        texts.SetCursor(column, row);
      } else if (operation == 8) {
        settled.EraseBack(con::WriteMode::wmWindow);
        texts.EraseBack(con::WriteMode::wmWindow);
      } else if (operation == 9) {
        settled.EraseBack(con::WriteMode::wmScreen);
        texts.EraseBack(con::WriteMode::wmScreen);
      } else if (operation == 10) {
        const auto attribute = static_cast<std::uint8_t>(pick(0, 255));
        settled.SetAttr(attribute);
        texts.SetAttr(attribute);
      } else if (operation == 11) {
        for (int i = 0; i < 30; ++i) {
          const int column = pick(1, width), row = pick(1, height);
          ASSERT_EQ(texts.CharAt(column, row), settled.CharAt(column, row));
          ASSERT_EQ(texts.AttrAt(column, row), settled.AttrAt(column, row));
        }
      } else if (pick(0, 3) == 0) {
        settled.SetCells(Patterned(width, height));
        texts.SetCells(Patterned(width, height));
      } else {
        ASSERT_TRUE(std::ranges::equal(texts.Cells(), settled.Cells()));
      }
      ASSERT_EQ(texts.column(), settled.column());
      ASSERT_EQ(texts.row(), settled.row());
    }
    ASSERT_TRUE(std::ranges::equal(texts.Cells(), settled.Cells()));
  }
}

// At 80x25 and at the sizes of larger terminals.
TEST(ScreenScroll, TextWritesWithManyScrollsReadAsByteWrites) {
  for (const con::ScreenSize size :
       {con::ScreenSize{80, 25}, con::ScreenSize{120, 40}, con::ScreenSize{200, 60}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    CompareTextAndByteWrites(size, size.width == con::kColumns ? 120 : 40);
  }
}

}  // namespace
