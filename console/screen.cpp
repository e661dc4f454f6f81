// The screen model's writing rules: a window write stays inside the window and scrolls only the
// window; a whole-screen write covers all of it and scrolls all of it.
#include "console/screen.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace con {
namespace {

// Blanks `rows` rows of `width` bytes from `first` on, `stride` bytes apart, in `attribute`: the
// first row cell by cell, the others copied from it.
void BlankRows(std::uint8_t* first, std::size_t stride, int rows, std::size_t width,
               std::uint8_t attribute) {
  const std::uint8_t blank[2] = {' ', attribute};
  for (std::size_t i = 0; i < width; i += 2) std::memcpy(first + i, blank, 2);
  for (int row = 1; row < rows; ++row)
    std::memcpy(first + static_cast<std::size_t>(row) * stride, first, width);
}

// The bytes that do something other than show themselves.
bool IsControl(std::uint8_t byte) {
  return byte == 7 || byte == 8 || byte == 10 || byte == 13;
}

// How many bytes at the start of `bytes`, at most `limit`, are glyphs. Eight bytes are read as a
// word: when none of them is below 14 (as every control byte is) they are all glyphs; otherwise,
// on a little-endian machine, the lowest flagged byte of the word test is the first byte below
// 14 (a flag above it may be a borrow's), and the bytes before it are glyphs.
std::size_t GlyphRunLength(const char* bytes, std::size_t limit) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  std::size_t run = 0;
  while (run < limit) {
    std::uint64_t word;
    if (limit - run >= sizeof word) {
      std::memcpy(&word, bytes + run, sizeof word);
      const std::uint64_t below14 = (word - 14 * kOnes) & ~word & 0x80 * kOnes;
      if (below14 == 0) {
        run += sizeof word;
        continue;
      }
      if constexpr (std::endian::native == std::endian::little) {
        run += static_cast<std::size_t>(std::countr_zero(below14)) / 8;
      }
    }
    if (IsControl(static_cast<std::uint8_t>(bytes[run]))) break;
    ++run;
  }
  return run;
}

// Copies the top-left `columns` x `rows` cells of cells `fromColumns` wide into cells `toColumns`
// wide.
void CopyCorner(const std::uint8_t* from, int fromColumns, std::uint8_t* to, int toColumns,
                int columns, int rows) {
  const std::size_t width = 2 * static_cast<std::size_t>(columns);
  for (int row = 1; row <= rows; ++row) {
    std::memcpy(to + CellOffset(1, row, toColumns), from + CellOffset(1, row, fromColumns), width);
  }
}

}  // namespace

Screen::Screen()
    : cells_(std::move(ScreenImage(kColumns, kRows).cells)),
      entries_(static_cast<std::size_t>(kRows)) {}

void Screen::Resize(int columnCount, int rowCount) {
  columnCount = std::clamp(columnCount, 1, kMostColumns);
  rowCount = std::clamp(rowCount, 1, kMostRows);
  if (columnCount == columns_ && rowCount == rows_) return;
  ScreenImage image(columnCount, rowCount);
  CopyCorner(cells_.data(), columns_, image.cells.data(), columnCount,
             std::min(columns_, columnCount), std::min(rows_, rowCount));
  const bool whole = window_ == WholeScreen();
  cells_ = std::move(image.cells);
  columns_ = columnCount;
  rows_ = rowCount;
  entries_.resize(static_cast<std::size_t>(rows_));
  if (whole || window_.right > columns_ || window_.bottom > rows_) window_ = WholeScreen();
  column_ = std::min(column_, columns_);
  row_ = std::min(row_, rows_);
  ++version_;
}

ScreenMemory Screen::Memory() const {
  ScreenMemory memory;
  if (columns_ == kColumns && rows_ == kRows) {
    std::memcpy(memory.data(), cells_.data(), kScreenBytes);
    return memory;
  }
  const ScreenImage blank(kColumns, kRows);
  std::memcpy(memory.data(), blank.cells.data(), kScreenBytes);
  CopyCorner(cells_.data(), columns_, memory.data(), kColumns, std::min(columns_, kColumns),
             std::min(rows_, kRows));
  return memory;
}

void Screen::SetCells(const ScreenMemory& cells) {
  CopyCorner(cells.data(), kColumns, cells_.data(), columns_, std::min(columns_, kColumns),
             std::min(rows_, kRows));
  ++version_;
}

void Screen::SetCells(const ScreenImage& image) {
  if (image.width < 1) return;
  const int imageRows =
      std::min(image.height,
               static_cast<int>(image.cells.size() / (2 * static_cast<std::size_t>(image.width))));
  if (image.width != columns_ || imageRows != rows_) {
    cells_ = std::move(ScreenImage(columns_, rows_).cells);
  }
  CopyCorner(image.cells.data(), image.width, cells_.data(), columns_,
             std::min(columns_, image.width), std::min(rows_, imageRows));
  ++version_;
}

bool Screen::SetWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > columns_ || bottom > rows_ || left > right || top > bottom) {
    return false;
  }
  window_ = {left, top, right, bottom};
  column_ = left;
  row_ = top;
  return true;
}

void Screen::ClearWindow() {
  const std::size_t width = 2 * static_cast<std::size_t>(window_.right - window_.left + 1);
  BlankRows(cells_.data() + Index(window_.left, window_.top),
            2 * static_cast<std::size_t>(columns_), window_.bottom - window_.top + 1, width, attr_);
  ++version_;
  column_ = window_.left;
  row_ = window_.top;
}

void Screen::SetCursor(int column, int row) {
  column_ = std::clamp(column, 1, columns_);
  row_ = std::clamp(row, 1, rows_);
}

Screen::Area Screen::EnterArea(WriteMode mode) {
  if (mode == WriteMode::wmScreen) return {WholeScreen(), kKeepAttribute};
  column_ = std::clamp(column_, window_.left, window_.right);
  row_ = std::clamp(row_, window_.top, window_.bottom);
  return {window_, attr_};
}

void Screen::SetCell(int column, int row, std::uint8_t character, int attribute) {
  const std::size_t i = Index(column, row);
  cells_[i] = character;
  if (attribute != kKeepAttribute) cells_[i + 1] = static_cast<std::uint8_t>(attribute);
  ++version_;
}

void Screen::ScrollUp(const Area& area, int rows) {
  const WindowRect& r = area.rect;
  const std::size_t width = 2 * static_cast<std::size_t>(r.right - r.left + 1);
  const int moved = r.bottom - r.top + 1 - rows;
  if (width == 2 * static_cast<std::size_t>(columns_)) {
    // Full rows lie one after another: the whole block moves at once.
    std::memmove(cells_.data() + Index(1, r.top), cells_.data() + Index(1, r.top + rows),
                 width * static_cast<std::size_t>(moved));
  } else {
    for (int row = r.top; row < r.top + moved; ++row) {
      std::memcpy(cells_.data() + Index(r.left, row), cells_.data() + Index(r.left, row + rows),
                  width);
    }
  }
  // The rows that come in: blanks in the area's attribute, or, keeping attributes, blanks in
  // the bottom row's attributes (which every row coming in there takes on in turn).
  const std::uint8_t* const bottom = cells_.data() + Index(r.left, r.bottom);
  const int firstIn = r.bottom - rows + 1;
  if (area.attribute == kKeepAttribute) {
    for (int row = firstIn; row <= r.bottom; ++row) {  // the bottom row last
      std::uint8_t* const cells = cells_.data() + Index(r.left, row);
      if (cells != bottom) std::memcpy(cells, bottom, width);
      for (std::size_t i = 0; i < width; i += 2) cells[i] = ' ';
    }
  } else {
    BlankRows(cells_.data() + Index(r.left, firstIn), 2 * static_cast<std::size_t>(columns_),
              r.bottom - firstIn + 1, width, static_cast<std::uint8_t>(area.attribute));
  }
  ++version_;
}

void Screen::PutGlyphs(std::string_view glyphs, int column, int row, int attribute) {
  std::uint8_t* const cells = cells_.data() + Index(column, row);
  if (attribute == kKeepAttribute) {
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      cells[2 * i] = static_cast<std::uint8_t>(glyphs[i]);
    }
  } else {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen glyphs, then eight, at a time, each interleaved with the attribute in one step.
    const __m128i attributes = _mm_set1_epi8(static_cast<char>(attribute));
    for (; i + 16 <= glyphs.size(); i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(glyphs.data() + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + 2 * i),
                       _mm_unpacklo_epi8(bytes, attributes));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + 2 * i + 16),
                       _mm_unpackhi_epi8(bytes, attributes));
    }
    if (i + 8 <= glyphs.size()) {
      const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(glyphs.data() + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + 2 * i),
                       _mm_unpacklo_epi8(bytes, attributes));
      i += 8;
    }
#endif
    std::uint8_t cell[2] = {0, static_cast<std::uint8_t>(attribute)};
    for (; i < glyphs.size(); ++i) {
      cell[0] = static_cast<std::uint8_t>(glyphs[i]);
      std::memcpy(cells + 2 * i, cell, 2);
    }
  }
  ++version_;
}

int Screen::Follow(std::string_view bytes, const Area& area, int& cursorColumn, int& cursorRow,
                   bool put, RowEntry* entries) {
  const WindowRect& r = area.rect;
  int column = cursorColumn, row = cursorRow;  // locals: the cells' bytes may alias anything
  int bells = 0;
  std::size_t next = 0;
  const auto nextRow = [&] {
    ++row;
    if (entries != nullptr) entries[row % rows_] = {next, column};
  };
  while (next < bytes.size()) {
    const auto byte = static_cast<std::uint8_t>(bytes[next]);
    if (byte == 13 && next + 1 < bytes.size() && bytes[next + 1] == 10) {  // a line's end, at once
      next += 2;
      column = r.left;
      nextRow();
      continue;
    }
    if (IsControl(byte)) {
      ++next;
      switch (byte) {
        case 7:
          ++bells;
          break;
        case 8:
          if (column > r.left) --column;
          break;
        case 10:
          nextRow();
          break;
        default:  // 13
          column = r.left;
          break;
      }
      continue;
    }
    // The glyphs up to the next control byte that fit in the cursor's row, as one run (of one
    // glyph at least).
    const std::size_t run = GlyphRunLength(
        bytes.data() + next,
        std::min(bytes.size() - next, static_cast<std::size_t>(r.right - column + 1)));
    if (put) PutGlyphs(bytes.substr(next, run), column, row, area.attribute);
    next += run;
    column += static_cast<int>(run);
    if (column > r.right) {
      column = r.left;
      nextRow();
    }
  }
  cursorColumn = column;
  cursorRow = row;
  return bells;
}

// The cursor only ever moves down during a write, so the scrolls it makes are the rows it goes
// past the area's bottom. A first walk over the bytes counts them and notes where each row was
// entered; the scrolls are then made at once, in one move, and only the bytes from the entry of
// the first row still shown are written, the cursor as many rows higher. The cells end as if
// each row had scrolled in turn.
int Screen::Write(WriteMode mode, std::string_view bytes) {
  const Area area = EnterArea(mode);
  // Every row the cursor moves down takes at least one byte, so a text shorter than the rows
  // below the cursor does not scroll.
  if (bytes.size() <= static_cast<std::size_t>(area.rect.bottom - row_)) {
    return Follow(bytes, area, column_, row_, true, nullptr);
  }
  int column = column_, row = row_;
  const int bells = Follow(bytes, area, column, row, false, entries_.data());
  const int scrolls = std::max(0, row - area.rect.bottom);
  if (scrolls > 0) {
    ScrollUp(area, std::min(scrolls, area.rect.bottom - area.rect.top + 1));
    const int firstShown = area.rect.top + scrolls;  // counted as in the first walk
    if (firstShown > row_) {
      const RowEntry& entry = entries_[static_cast<std::size_t>(firstShown % rows_)];
      bytes.remove_prefix(entry.offset);
      column_ = entry.column;
      row_ = firstShown;
    }
    row_ -= scrolls;
  }
  (void)Follow(bytes, area, column_, row_, true, nullptr);
  return bells;
}

void Screen::EraseBack(WriteMode mode) {
  const Area area = EnterArea(mode);
  if (column_ > area.rect.left) {
    --column_;
  } else if (row_ > area.rect.top) {
    --row_;
    column_ = area.rect.right;
  } else {
    return;
  }
  SetCell(column_, row_, ' ', area.attribute);
}

}  // namespace con
