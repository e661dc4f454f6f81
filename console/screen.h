// The screen model: cells of (character byte, attribute byte), row by row in the layout of screen
// memory, with an output window, a cursor and the current attribute. It is 80x25 (the 4000 bytes
// of ScreenMemory) until it is resized, which only a program that follows the terminal's size
// asks for.
//
// Coordinates are 1-based (column, row) on the whole screen unless a name says "in window".
// The model knows nothing of terminals: backends read Cells() and the cursor to show it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "console/types.h"

namespace con {

struct WindowRect {
  int left = 1;
  int top = 1;
  int right = kColumns;
  int bottom = kRows;

  bool operator==(const WindowRect&) const = default;
};

// Where a write goes and which attribute its cells get.
enum class WriteMode : std::uint8_t {
  wmWindow,  // inside the output window, in the current attribute; scrolls only the window
  wmScreen,  // over the whole screen, keeping each cell's attribute; scrolls the whole screen
};

class Screen {
 public:
  Screen();

  int width() const { return columns_; }  // in columns
  int height() const { return rows_; }    // in rows
  // The whole screen as a window rectangle.
  WindowRect WholeScreen() const { return {1, 1, columns_, rows_}; }
  // Gives the screen a new size (clamped to 1..kMostColumns x 1..kMostRows). The cells both sizes
  // have keep their contents, the others are blanks in the normal attribute; a window that covered
  // the whole screen covers the new one, another window stays where it fits the new size and
  // becomes the whole screen where it does not; the cursor is brought onto the screen.
  void Resize(int columnCount, int rowCount);

  // All cells, row by row, width() cells to a row.
  std::span<const std::uint8_t> Cells() const { return cells_; }
  // The top-left 80x25 cells (all of them on an 80x25 screen).
  ScreenMemory Memory() const;
  // Sets the top-left 80x25 cells.
  void SetCells(const ScreenMemory& cells);
  // Sets the cells the image and the screen both have; the rest of the screen becomes blanks in
  // the normal attribute.
  void SetCells(const ScreenImage& image);
  std::uint8_t CharAt(int column, int row) const { return cells_[Index(column, row)]; }
  std::uint8_t AttrAt(int column, int row) const { return cells_[Index(column, row) + 1]; }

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

  // Writes `bytes` at the cursor into the area of `mode` (a cursor outside the window first
  // enters it at the nearest cell). A glyph fills the cell and moves the cursor right, wrapping
  // at the area's right edge; 13 returns to the area's first column, 10 moves down, 8 moves left
  // (not past the first column), 7 writes nothing; a move below the area's bottom row scrolls
  // the area one row up. Returns how many bells (7) there were, for the caller to ring.
  [[nodiscard]] int Write(WriteMode mode, std::string_view bytes);
  // Removes the character left of the cursor, stepping back over a wrap to the end of the row
  // above, within the area of `mode`. Used by the line editor.
  void EraseBack(WriteMode mode);

  // Counts every change of cells, so backends can tell whether anything moved since they looked.
  std::uint64_t version() const { return version_; }

 private:
  // The rectangle a write covers and the attribute of the cells it writes (kKeepAttribute: each
  // cell keeps its own).
  struct Area {
    WindowRect rect;
    int attribute;
  };
  static constexpr int kKeepAttribute = -1;

  std::size_t Index(int column, int row) const { return CellOffset(column, row, columns_); }
  // The area of `mode`, with the cursor brought inside it.
  Area EnterArea(WriteMode mode);
  void SetCell(int column, int row, std::uint8_t character, int attribute);
  // Moves the area's rows `rows` up (a block move) and blanks the rows that come in at its
  // bottom (1 <= rows <= the area's height).
  void ScrollUp(const Area& area, int rows);
  // Where the cursor entered a row during a write: the offset of the next byte, and the column.
  struct RowEntry {
    std::size_t offset;
    int column;
  };
  // Moves the cursor (column, row) over `bytes` as a write does, but with rows counted on past
  // the area's bottom instead of scrolling; with `put`, writes the glyphs into the cells (the
  // rows must then stay inside the area). With `entries` (height() of them), notes where the
  // cursor entered each row, by row modulo height(). Returns how many bells (7) there were.
  int Follow(std::string_view bytes, const Area& area, int& column, int& row, bool put,
             RowEntry* entries);
  // Writes a run of glyphs from (column, row) on, all inside the area's row.
  void PutGlyphs(std::string_view glyphs, int column, int row, int attribute);

  int columns_ = kColumns;
  int rows_ = kRows;
  std::vector<std::uint8_t> cells_;
  std::vector<RowEntry> entries_;  // rows_ of them, for Write
  WindowRect window_;
  int column_ = 1;
  int row_ = 1;
  std::uint8_t attr_ = kNormalAttribute;
  std::uint64_t version_ = 0;
};

}  // namespace con
