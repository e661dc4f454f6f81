// The console's basic types: the screen's size and memory, code pages, attributes, key codes and
// the line editor's limits. Everything in console/ may use them; they depend on nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace con {

// The screen's size: 80x25, unless a program asks for the terminal's size (FollowTerminalSize in
// console.h); it is then at least 80x25 and at most kMostColumns x kMostRows.
constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kMostColumns = 512;
constexpr int kMostRows = 256;
constexpr std::size_t kScreenBytes = 2 * kColumns * kRows;  // character, attribute per cell

// A size in cells: of the screen, or of the terminal that shows it.
struct ScreenSize {
  int width = kColumns;  // columns
  int height = kRows;    // rows

  bool operator==(const ScreenSize&) const = default;
};

// The 4000 bytes of screen memory of the 80x25 screen: row by row, each cell a character byte
// then an attribute byte.
using ScreenMemory = std::array<std::uint8_t, kScreenBytes>;

enum class CodePage : std::uint8_t { cp437, cp852 };

// The offset in ScreenMemory (or in the cells of a screen `width` columns wide) of the character
// byte of the cell at (column, row), 1-based; its attribute byte follows it.
constexpr std::size_t CellOffset(int column, int row, int width = kColumns) {
  return 2 * (static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width) +
              static_cast<std::size_t>(column - 1));
}

// Attribute bits: foreground colour in bits 0..3 (bit 3 is high intensity), background colour in
// bits 4..6, blink in bit 7. Text colours given to SetForeground() are 0..15, plus 128 for blink.
constexpr std::uint8_t kNormalAttribute = 0x07;
constexpr std::uint8_t kBlink = 0x80;
constexpr std::uint8_t kHighIntensity = 0x08;

// The cells of a whole screen of any size, in the layout of ScreenMemory with `width` cells to a
// row: what a program that follows the terminal's size builds and shows in one step.
struct ScreenImage {
  int width = kColumns;             // columns
  int height = kRows;               // rows
  std::vector<std::uint8_t> cells;  // 2 * width * height bytes

  ScreenImage() : ScreenImage(kColumns, kRows) {}
  // Blanks in the normal attribute.
  ScreenImage(int columnCount, int rowCount)
      : width(columnCount),
        height(rowCount),
        cells(2 * static_cast<std::size_t>(columnCount) * static_cast<std::size_t>(rowCount)) {
    for (std::size_t i = 0; i < cells.size(); i += 2) {
      cells[i] = ' ';
      cells[i + 1] = kNormalAttribute;
    }
  }
  std::size_t Offset(int column, int row) const { return CellOffset(column, row, width); }
  bool Holds(int column, int row) const {
    return column >= 1 && column <= width && row >= 1 && row <= height;
  }
};

// Second codes of the extended keys (ReadKeyCode() gives 0, then one of these).
namespace scan {
constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
constexpr std::uint8_t kF10 = 68;
constexpr std::uint8_t kF11 = 133;
constexpr std::uint8_t kF12 = 134;
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPageUp = 73;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPageDown = 81;
constexpr std::uint8_t kInsert = 82;
constexpr std::uint8_t kDelete = 83;
// No key: what ReadKeyCode() gives a program that follows the terminal's size when the size
// changed while it waited; the screen has its new size then, and the program draws it again.
constexpr std::uint8_t kScreenResized = 255;
}  // namespace scan

// Key codes the line editor and the programs test.
constexpr std::uint8_t kKeyBackspace = 8;
constexpr std::uint8_t kKeyEnter = 13;
constexpr std::uint8_t kKeyEscape = 27;
// What ReadKeyCode() gives for a typed character the code page lacks.
constexpr std::uint8_t kKeyNotInPage = '?';

// The most characters the line editor takes on one line.
constexpr std::size_t kLineEditorMax = 126;

// The kinds of lines the line editor keeps apart in its history: Up and Down recall the lines of
// the kind being read that were entered earlier in this run, the newest kLineHistoryMax of them
// (nothing is written to a file).
enum class LineHistory : std::uint8_t {
  lhExpressions,      // the calculator's expression line
  lhParameterValues,  // the values of the expression's parameters
  lhBoundsAndCounts,  // a tabulation's bounds and point counts
  lhConsoleLines,     // every other line: the stages' console input, the console device
};
constexpr std::size_t kLineHistoryKinds = 4;
// The most lines one history keeps; a line entered into a full one drops the oldest, so that a
// session of any length holds at most this many of each kind (under 200 KB at full length).
constexpr std::size_t kLineHistoryMax = 1000;

}  // namespace con
