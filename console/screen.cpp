// The screen model's writing rules: a window write stays inside the window and scrolls only the
// window; a whole-screen write covers all of it and scrolls all of it.
#include "console/screen.h"

#include <algorithm>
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
  ++version_;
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

Screen::Area Screen::EnterArea(WriteMode mode) {
  if (mode == WriteMode::wmScreen) return {kWholeScreen, kKeepAttribute};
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

void Screen::ScrollUp(const Area& area) {
  const WindowRect& r = area.rect;
  const std::size_t width = 2 * static_cast<std::size_t>(r.right - r.left + 1);
  if (width == 2 * kColumns) {
    // Full rows lie one after another: the whole block moves at once.
    std::memmove(cells_.data() + Index(1, r.top), cells_.data() + Index(1, r.top + 1),
                 width * static_cast<std::size_t>(r.bottom - r.top));
  } else {
    for (int row = r.top; row < r.bottom; ++row) {
      std::memcpy(cells_.data() + Index(r.left, row), cells_.data() + Index(r.left, row + 1),
                  width);
    }
  }
  std::uint8_t* const bottom = cells_.data() + Index(r.left, r.bottom);
  if (area.attribute == kKeepAttribute) {
    for (std::size_t i = 0; i < width; i += 2) bottom[i] = ' ';
  } else {
    const std::uint8_t blank[2] = {' ', static_cast<std::uint8_t>(area.attribute)};
    for (std::size_t i = 0; i < width; i += 2) std::memcpy(bottom + i, blank, 2);
  }
  ++version_;
}

void Screen::LineFeed(const Area& area) {
  if (row_ < area.rect.bottom) {
    ++row_;
  } else {
    ScrollUp(area);
  }
}

std::size_t Screen::PutRun(std::string_view bytes, const Area& area) {
  const std::size_t room = static_cast<std::size_t>(area.rect.right - column_ + 1);
  const std::size_t limit = std::min(bytes.size(), room);
  std::size_t run = 0;
  while (run < limit && !IsControl(static_cast<std::uint8_t>(bytes[run]))) ++run;
  if (run == 0) return 0;
  std::uint8_t* const cells = cells_.data() + Index(column_, row_);
  if (area.attribute == kKeepAttribute) {
    for (std::size_t i = 0; i < run; ++i) cells[2 * i] = static_cast<std::uint8_t>(bytes[i]);
  } else {
    std::uint8_t cell[2] = {0, static_cast<std::uint8_t>(area.attribute)};
    for (std::size_t i = 0; i < run; ++i) {
      cell[0] = static_cast<std::uint8_t>(bytes[i]);
      std::memcpy(cells + 2 * i, cell, 2);
    }
  }
  ++version_;
  column_ += static_cast<int>(run);
  if (column_ > area.rect.right) {
    column_ = area.rect.left;
    LineFeed(area);
  }
  return run;
}

int Screen::Write(WriteMode mode, std::string_view bytes) {
  const Area area = EnterArea(mode);
  int bells = 0;
  while (!bytes.empty()) {
    const std::size_t run = PutRun(bytes, area);
    if (run > 0) {
      bytes.remove_prefix(run);
      continue;
    }
    switch (bytes.front()) {
      case 7:
        ++bells;
        break;
      case 8:
        if (column_ > area.rect.left) --column_;
        break;
      case 10:
        LineFeed(area);
        break;
      default:  // 13
        column_ = area.rect.left;
        break;
    }
    bytes.remove_prefix(1);
  }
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
