// The screen model: 80x25 cells of (character byte, attribute byte), laid out exactly as the
// 4000 bytes of PC screen memory, with an output window, a cursor and the current attribute.
//
// Coordinates are 1-based (column, row) on the whole screen unless a name says "in window".
// The model knows nothing of terminals: backends read Cells() and the cursor to show it.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"

namespace con {

struct WindowRect {
  int left = 1;
  int top = 1;
  int right = kColumns;
  int bottom = kRows;

  bool operator==(const WindowRect&) const = default;
};

class Screen {
 public:
  Screen();

  // The screen memory; the reference shows it as it is now, until the next change.
  const ScreenMemory& Cells() const {
    Settle();
    return cells_;
  }
  void SetCells(const ScreenMemory& cells);
  std::uint8_t CharAt(int column, int row) const { return cells_[Stored(column, row)]; }
  std::uint8_t AttrAt(int column, int row) const { return cells_[Stored(column, row) + 1]; }

  const WindowRect& window() const { return window_; }
  // False (and nothing changes) for corners outside the screen or crossed.
  bool SetWindow(int left, int top, int right, int bottom);
  // Fills the window with blanks in the current attribute; cursor to its top-left.
  void ClearWindow();

  int column() const { return column_; }
  int row() const { return row_; }
  // Places the cursor anywhere on the screen (clamped to it).
  void SetCursor(int column, int row);

  std::uint8_t attr() const { return attr_; }
  void SetAttr(std::uint8_t attribute) { attr_ = attribute; }

  // Writes one byte through the layer: inside the window, in the current attribute. Returns true
  // when the byte was the bell (7), which the caller lets the backend ring.
  bool PutLayer(std::uint8_t byte);
  // Writes one byte as the console device: over the whole screen, keeping the cell's attribute.
  bool PutDevice(std::uint8_t byte);
  // The same for a text: writes `bytes` up to and including the first bell and returns how many
  // were taken, so the caller rings and goes on. Plain bytes go into a row as one run.
  std::size_t PutLayerText(std::string_view bytes);
  std::size_t PutDeviceText(std::string_view bytes);

  // Removes the character left of the cursor, stepping back over a wrap to the end of the row
  // above, within the window (layer) or the screen (device). Used by the line editor.
  void EraseBackLayer();
  void EraseBackDevice();

  // Counts every change of cells, so backends can tell whether anything moved since they looked.
  std::uint64_t version() const { return version_; }

 private:
  static std::size_t Index(int column, int row) {
    return 2 *
           (static_cast<std::size_t>(row - 1) * kColumns + static_cast<std::size_t>(column - 1));
  }
  // Where the cell is kept in cells_ while the scrolled area's rows are rotated (see shift_).
  std::size_t Stored(int column, int row) const {
    if (shift_ == 0 || row < scrolled_.top || row > scrolled_.bottom || column < scrolled_.left ||
        column > scrolled_.right) {
      return Index(column, row);
    }
    const int height = scrolled_.bottom - scrolled_.top + 1;
    return Index(column, scrolled_.top + (row - scrolled_.top + shift_) % height);
  }
  // Puts the rows of the scrolled area back in their places.
  void Settle() const;
  void SetCell(int column, int row, std::uint8_t character, std::uint8_t attribute);
  // Moves rows top+1..bottom of the columns left..right one row up and blanks the bottom row;
  // `attribute` < 0 keeps each blanked cell's attribute.
  void ScrollUp(const WindowRect& area, int attribute);
  // Writes the plain bytes at the start of `bytes` that fit in the cursor's row of `area` and
  // moves the cursor past them (wrapping and scrolling like one byte at a time); `attribute` < 0
  // keeps each cell's attribute. Returns how many bytes were written.
  std::size_t PutRun(std::string_view bytes, const WindowRect& area, int attribute);

  // A scroll does not move rows: it blanks the area's top row, which becomes its bottom one, and
  // turns the area's rows by one (the shift). Row `top + i` of the area is kept in row
  // `top + (i + shift_) % height`; reading the memory whole puts the rows back first. So a long
  // listing through a window costs one row per line, not the whole window.
  mutable ScreenMemory cells_{};
  mutable int shift_ = 0;
  WindowRect scrolled_;
  WindowRect window_;
  int column_ = 1;
  int row_ = 1;
  std::uint8_t attr_ = kNormalAttribute;
  std::uint64_t version_ = 0;
};

}  // namespace con
