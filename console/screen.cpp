// The screen model's writing rules: the layer writes inside the window and scrolls only the
// window; the console device writes over the whole screen and scrolls all of it.
#include "console/screen.h"

#include <algorithm>

namespace con {
namespace {

constexpr WindowRect kWholeScreen{1, 1, kColumns, kRows};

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
  for (int row = window_.top; row <= window_.bottom; ++row) {
    for (int column = window_.left; column <= window_.right; ++column) {
      SetCell(column, row, ' ', attr_);
    }
  }
  column_ = window_.left;
  row_ = window_.top;
}

void Screen::SetCursor(int column, int row) {
  column_ = std::clamp(column, 1, kColumns);
  row_ = std::clamp(row, 1, kRows);
}

void Screen::SetCell(int column, int row, std::uint8_t character, std::uint8_t attribute) {
  const std::size_t i = Index(column, row);
  cells_[i] = character;
  cells_[i + 1] = attribute;
  ++version_;
}

void Screen::ScrollUp(const WindowRect& area, int attribute) {
  for (int row = area.top; row < area.bottom; ++row) {
    for (int column = area.left; column <= area.right; ++column) {
      const std::size_t from = Index(column, row + 1);
      SetCell(column, row, cells_[from], cells_[from + 1]);
    }
  }
  for (int column = area.left; column <= area.right; ++column) {
    const std::uint8_t kept = AttrAt(column, area.bottom);
    SetCell(column, area.bottom, ' ', attribute < 0 ? kept : static_cast<std::uint8_t>(attribute));
  }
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
