// The screen model's scrolling and its writing of whole texts: a scroll moves exactly the cells of
// its area, and a text written at once leaves the same screen as its bytes written one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "console/screen.h"

namespace {

// Every cell different from its neighbours, so a cell moved to a wrong place shows.
con::ScreenMemory Patterned() {
  con::ScreenMemory memory{};
  for (std::size_t i = 0; i < memory.size(); i += 2) {
    memory[i] = static_cast<std::uint8_t>('!' + (i / 2) % 90);
    memory[i + 1] = static_cast<std::uint8_t>(1 + (i / 2) % 127);
  }
  return memory;
}

std::size_t Index(int column, int row) {
  return con::CellOffset(column, row);
}

// The screen `before` after one scroll of `area`: each row of the area takes the row below it,
// the bottom row is blank in `attribute` (or keeps its attributes when it is < 0).
con::ScreenMemory Scrolled(const con::ScreenMemory& before, const con::WindowRect& area,
                           int attribute) {
  con::ScreenMemory after = before;
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int column = area.left; column <= area.right; ++column) {
      const std::size_t to = Index(column, row);
      if (row < area.bottom) {
        after[to] = before[Index(column, row + 1)];
        after[to + 1] = before[Index(column, row + 1) + 1];
      } else {
        after[to] = ' ';
        if (attribute >= 0) after[to + 1] = static_cast<std::uint8_t>(attribute);
      }
    }
  }
  return after;
}

TEST(ScreenScroll, MovesOnlyTheAreaAndBlanksItsBottomRow) {
  struct Case {
    const char* name;
    con::WindowRect area;
  };
  const Case cases[] = {
      {"the whole screen", {1, 1, 80, 25}},    {"inside a frame", {2, 2, 79, 23}},
      {"along the left edge", {1, 5, 30, 12}}, {"along the right edge", {41, 3, 80, 20}},
      {"one column", {40, 1, 40, 25}},         {"one row", {10, 7, 70, 7}},
      {"one cell", {80, 25, 80, 25}},          {"two rows of full width", {1, 24, 80, 25}},
  };
  const con::ScreenMemory before = Patterned();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const con::WindowRect& a = c.area;

    con::Screen layer;
    layer.SetCells(before);
    ASSERT_TRUE(layer.SetWindow(a.left, a.top, a.right, a.bottom));
    layer.SetAttr(0x1E);
    layer.SetCursor(a.left, a.bottom);
    const std::uint64_t version = layer.version();
    EXPECT_EQ(layer.Write(con::WriteMode::wmWindow, "\n"), 0);
    EXPECT_EQ(layer.Memory(), Scrolled(before, a, 0x1E));
    EXPECT_NE(layer.version(), version) << "a scroll is a change";

    // The console device scrolls the whole screen whatever the window, keeping attributes.
    con::Screen device;
    device.SetCells(before);
    ASSERT_TRUE(device.SetWindow(a.left, a.top, a.right, a.bottom));
    device.SetCursor(a.left, con::kRows);
    EXPECT_EQ(device.Write(con::WriteMode::wmScreen, "\n"), 0);
    EXPECT_EQ(device.Memory(), Scrolled(before, {1, 1, con::kColumns, con::kRows}, -1));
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
// and reads, on a screen written byte by byte and one written a whole text at a time: both must
// show the same screen at every read.
TEST(ScreenScroll, TextWritesWithManyScrollsReadAsByteWrites) {
  std::mt19937 rng(20261222);
  auto pick = [&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  const char kControls[] = {'\a', '\b', '\n', '\r'};
  for (int trial = 0; trial < 120; ++trial) {
    SCOPED_TRACE(trial);
    con::Screen settled, texts;  // written byte by byte, and a text at a time
    settled.SetCells(Patterned());
    texts.SetCells(Patterned());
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
        const int left = pick(1, 80), top = pick(1, 25);
        const int right = pick(left - 1, 80), bottom = pick(top, 25);
        ASSERT_EQ(texts.SetWindow(left, top, right, bottom),
                  settled.SetWindow(left, top, right, bottom));
      } else if (operation == 6) {
        settled.ClearWindow();
        texts.ClearWindow();
      } else if (operation == 7) {
        const int column = pick(0, 81), row = pick(0, 26);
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
          const int column = pick(1, 80), row = pick(1, 25);
          ASSERT_EQ(texts.CharAt(column, row), settled.CharAt(column, row));
          ASSERT_EQ(texts.AttrAt(column, row), settled.AttrAt(column, row));
        }
      } else if (pick(0, 3) == 0) {
        settled.SetCells(Patterned());
        texts.SetCells(Patterned());
      } else {
        ASSERT_EQ(texts.Memory(), settled.Memory());
      }
      ASSERT_EQ(texts.column(), settled.column());
      ASSERT_EQ(texts.row(), settled.row());
    }
    ASSERT_EQ(texts.Memory(), settled.Memory());
  }
}

}  // namespace
