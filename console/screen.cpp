// The screen model's writing rules: the layer writes inside the window and scrolls only the
// window; the console device writes over the whole screen and scrolls all of it.
#include "console/screen.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace con {
namespace {

constexpr WindowRect kWholeScreen{1, 1, kColumns, kRows};

// The bytes that do something other than show themselves.
bool IsControl(std::uint8_t byte) {
  return byte == 7 || byte == 8 || byte == 10 || byte == 13;
}

}  // namespace

Screen::Screen() {
  for (std::size_t i = 0; i < cells_.size(); i += 2) {
    cells_[i] = ' ';
    cells_[i + 1] = kNormalAttribute;
  }
}

void Screen::SetCells(const ScreenMemory& cells) {
  cells_ = cells;
  shift_ = 0;
  ++version_;
}

void Screen::Settle() const {
  if (shift_ == 0) return;
  const WindowRect& area = scrolled_;
  const int height = area.bottom - area.top + 1;
  const std::size_t width = 2 * static_cast<std::size_t>(area.right - area.left + 1);
  std::array<std::uint8_t, kScreenBytes> rows;
  for (int i = 0; i < height; ++i) {
    const int stored = area.top + (i + shift_) % height;
    std::memcpy(rows.data() + static_cast<std::size_t>(i) * width,
                cells_.data() + Index(area.left, stored), width);
  }
  for (int i = 0; i < height; ++i) {
    std::memcpy(cells_.data() + Index(area.left, area.top + i),
                rows.data() + static_cast<std::size_t>(i) * width, width);
  }
  shift_ = 0;
}

bool Screen::SetWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kColumns || bottom > kRows || left > right || top > bottom) {
    return false;
  }
  window_ = {left, top, right, bottom};
  column_ = left;
  row_ = top;
  return true;
}

void Screen::ClearWindow() {
  Settle();
  const std::size_t width = 2 * static_cast<std::size_t>(window_.right - window_.left + 1);
  const std::uint8_t attribute = attr_;
  for (int row = window_.top; row <= window_.bottom; ++row) {
    std::uint8_t* const cells = cells_.data() + Index(window_.left, row);
    for (std::size_t i = 0; i < width; i += 2) {
      cells[i] = ' ';
      cells[i + 1] = attribute;
    }
  }
  ++version_;
  column_ = window_.left;
  row_ = window_.top;
}

void Screen::SetCursor(int column, int row) {
  column_ = std::clamp(column, 1, kColumns);
  row_ = std::clamp(row, 1, kRows);
}

void Screen::SetCell(int column, int row, std::uint8_t character, std::uint8_t attribute) {
  const std::size_t i = Stored(column, row);
  cells_[i] = character;
  cells_[i + 1] = attribute;
  ++version_;
}

void Screen::ScrollUp(const WindowRect& area, int attribute) {
  if (area != scrolled_) {
    Settle();
    scrolled_ = area;
  }
  // The top row leaves the area; blanked, it is the new bottom row.
  std::uint8_t* const row = cells_.data() + Stored(area.left, area.top);
  const std::size_t width = 2 * static_cast<std::size_t>(area.right - area.left + 1);
  if (attribute < 0) {
    // The blanked bottom row keeps the attributes the bottom row had.
    const std::uint8_t* const bottom = cells_.data() + Stored(area.left, area.bottom);
    for (std::size_t i = 0; i < width; i += 2) {
      row[i] = ' ';
      row[i + 1] = bottom[i + 1];
    }
  } else {
    const std::uint8_t blank[2] = {' ', static_cast<std::uint8_t>(attribute)};
    for (std::size_t i = 0; i < width; i += 2) std::memcpy(row + i, blank, 2);
  }
  shift_ = (shift_ + 1) % (area.bottom - area.top + 1);
  ++version_;
}

bool Screen::PutLayer(std::uint8_t byte) {
  // A cursor left outside the window (by the console device) re-enters it at the nearest cell.
  column_ = std::clamp(column_, window_.left, window_.right);
  row_ = std::clamp(row_, window_.top, window_.bottom);
  switch (byte) {
    case 7:
      return true;
    case 8:
      if (column_ > window_.left) --column_;
      return false;
    case 10:
      if (row_ < window_.bottom) {
        ++row_;
      } else {
        ScrollUp(window_, attr_);
      }
      return false;
    case 13:
      column_ = window_.left;
      return false;
    default:
      break;
  }
  SetCell(column_, row_, byte, attr_);
  if (++column_ > window_.right) {
    column_ = window_.left;
    if (row_ < window_.bottom) {
      ++row_;
    } else {
      ScrollUp(window_, attr_);
    }
  }
  return false;
}

bool Screen::PutDevice(std::uint8_t byte) {
  switch (byte) {
    case 7:
      return true;
    case 8:
      if (column_ > 1) --column_;
      return false;
    case 10:
      if (row_ < kRows) {
        ++row_;
      } else {
        ScrollUp(kWholeScreen, -1);
      }
      return false;
    case 13:
      column_ = 1;
      return false;
    default:
      break;
  }
  SetCell(column_, row_, byte, AttrAt(column_, row_));
  if (++column_ > kColumns) {
    column_ = 1;
    if (row_ < kRows) {
      ++row_;
    } else {
      ScrollUp(kWholeScreen, -1);
    }
  }
  return false;
}

std::size_t Screen::PutRun(std::string_view bytes, const WindowRect& area, int attribute) {
  const std::size_t room = static_cast<std::size_t>(area.right - column_ + 1);
  const std::size_t limit = std::min(bytes.size(), room);
  std::size_t run = 0;
  while (run < limit && !IsControl(static_cast<std::uint8_t>(bytes[run]))) ++run;
  if (run == 0) return 0;
  // A row is one run of memory only inside the area whose rows are turned, or when none are.
  if (area != scrolled_) Settle();
  std::uint8_t* const cells = cells_.data() + Stored(column_, row_);
  if (attribute < 0) {
    for (std::size_t i = 0; i < run; ++i) cells[2 * i] = static_cast<std::uint8_t>(bytes[i]);
  } else {
    std::uint8_t cell[2] = {0, static_cast<std::uint8_t>(attribute)};
    for (std::size_t i = 0; i < run; ++i) {
      cell[0] = static_cast<std::uint8_t>(bytes[i]);
      std::memcpy(cells + 2 * i, cell, 2);
    }
  }
  ++version_;
  column_ += static_cast<int>(run);
  if (column_ > area.right) {
    column_ = area.left;
    if (row_ < area.bottom) {
      ++row_;
    } else {
      ScrollUp(area, attribute);
    }
  }
  return run;
}

std::size_t Screen::PutLayerText(std::string_view bytes) {
  std::size_t taken = 0;
  while (taken < bytes.size()) {
    const auto byte = static_cast<std::uint8_t>(bytes[taken]);
    if (IsControl(byte)) {
      ++taken;
      if (PutLayer(byte)) return taken;
      continue;
    }
    column_ = std::clamp(column_, window_.left, window_.right);
    row_ = std::clamp(row_, window_.top, window_.bottom);
    taken += PutRun(bytes.substr(taken), window_, attr_);
  }
  return taken;
}

std::size_t Screen::PutDeviceText(std::string_view bytes) {
  std::size_t taken = 0;
  while (taken < bytes.size()) {
    const auto byte = static_cast<std::uint8_t>(bytes[taken]);
    if (IsControl(byte)) {
      ++taken;
      if (PutDevice(byte)) return taken;
      continue;
    }
    taken += PutRun(bytes.substr(taken), kWholeScreen, -1);
  }
  return taken;
}

void Screen::EraseBackLayer() {
  column_ = std::clamp(column_, window_.left, window_.right);
  row_ = std::clamp(row_, window_.top, window_.bottom);
  if (column_ > window_.left) {
    --column_;
  } else if (row_ > window_.top) {
    --row_;
    column_ = window_.right;
  } else {
    return;
  }
  SetCell(column_, row_, ' ', attr_);
}

void Screen::EraseBackDevice() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = kColumns;
  } else {
    return;
  }
  SetCell(column_, row_, ' ', AttrAt(column_, row_));
}

}  // namespace con
