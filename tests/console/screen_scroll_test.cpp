// The screen model's scrolling and its writing of whole texts: a scroll moves exactly the cells of
// its area, and a text written at once leaves the same screen as its bytes written one by one.
#include <gtest/gtest.h>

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
  return 2 * static_cast<std::size_t>((row - 1) * con::kColumns + (column - 1));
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
    layer.PutLayer('\n');
    EXPECT_EQ(layer.Cells(), Scrolled(before, a, 0x1E));
    EXPECT_NE(layer.version(), version) << "a scroll is a change";

    // The console device scrolls the whole screen whatever the window, keeping attributes.
    con::Screen device;
    device.SetCells(before);
    ASSERT_TRUE(device.SetWindow(a.left, a.top, a.right, a.bottom));
    device.SetCursor(a.left, con::kRows);
    device.PutDevice('\n');
    EXPECT_EQ(device.Cells(), Scrolled(before, {1, 1, con::kColumns, con::kRows}, -1));
  }
}

// Writes `bytes` one at a time, counting bells, the way a text write must behave.
int PutBytes(con::Screen& screen, const std::string& bytes, bool device) {
  int bells = 0;
  for (char byte : bytes) {
    const auto b = static_cast<std::uint8_t>(byte);
    bells += (device ? screen.PutDevice(b) : screen.PutLayer(b)) ? 1 : 0;
  }
  return bells;
}

// Writes `bytes` as texts, going on after each bell.
int PutText(con::Screen& screen, const std::string& bytes, bool device) {
  int bells = 0;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const std::size_t taken = device ? screen.PutDeviceText(rest) : screen.PutLayerText(rest);
    EXPECT_GT(taken, 0u);
    EXPECT_LE(taken, rest.size());
    if (taken == 0) return bells;
    if (rest[taken - 1] == '\a') {
      ++bells;
    } else {
      EXPECT_EQ(taken, rest.size()) << "a text stops early only after a bell";
    }
    rest.remove_prefix(taken);
  }
  return bells;
}

TEST(ScreenScroll, TextWritesLeaveTheScreenOfByteWrites) {
  std::mt19937 rng(20261222);
  auto pick = [&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  const char kControls[] = {'\a', '\b', '\n', '\r'};
  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE(trial);
    const bool device = trial % 2 == 1;
    const int left = pick(1, 80), right = pick(left, 80);
    const int top = pick(1, 25), bottom = pick(top, 25);
    std::string bytes;
    const int length = pick(0, 600);
    while (static_cast<int>(bytes.size()) < length) {
      if (pick(0, 5) == 0) {
        bytes += kControls[pick(0, 3)];
      } else {
        bytes.append(static_cast<std::size_t>(pick(1, 120)), static_cast<char>(pick(0, 255)));
        if (pick(0, 1) == 0) bytes.back() = static_cast<char>(pick(0, 255));
      }
    }

    con::Screen byByte, byText;
    for (con::Screen* screen : {&byByte, &byText}) {
      screen->SetCells(Patterned());
      ASSERT_TRUE(screen->SetWindow(left, top, right, bottom));
      screen->SetAttr(static_cast<std::uint8_t>(trial));
      // Sometimes outside the window, which the layer re-enters at the nearest cell.
      screen->SetCursor(trial * 7 % 80 + 1, trial * 3 % 25 + 1);
    }
    const int bells = PutBytes(byByte, bytes, device);
    EXPECT_EQ(PutText(byText, bytes, device), bells);
    ASSERT_EQ(byText.Cells(), byByte.Cells());
    EXPECT_EQ(byText.column(), byByte.column());
    EXPECT_EQ(byText.row(), byByte.row());
  }
}

}  // namespace
