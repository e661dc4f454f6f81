// The screen canvas: 80x25 cells in the console's screen-memory layout.
#include "exprplot/screen_canvas.h"

#include "console/codepage.h"

namespace plot {

namespace {

bool OnScreen(int column, int row) {
  return column >= 1 && column <= con::kColumns && row >= 1 && row <= con::kRows;
}

// Decodes one UTF-8 character at `k`, advancing `k`; a malformed byte counts as one character.
char32_t NextCharacter(std::string_view text, std::size_t& k) {
  const auto byte = static_cast<unsigned char>(text[k++]);
  if (byte < 0x80) return byte;
  const int length = (byte & 0xE0) == 0xC0   ? 2
                     : (byte & 0xF0) == 0xE0 ? 3
                     : (byte & 0xF8) == 0xF0 ? 4
                                             : 0;
  if (length == 0 || k + static_cast<std::size_t>(length - 1) > text.size()) return U'?';
  char32_t code = byte & (0x7F >> length);
  for (int n = 1; n < length; ++n)
    code = (code << 6) | (static_cast<unsigned char>(text[k++]) & 0x3F);
  return code;
}

}  // namespace

ScreenCanvas::ScreenCanvas() {
  for (std::size_t k = 0; k < memory_.size(); k += 2) {
    memory_[k] = ' ';
    memory_[k + 1] = con::kNormalAttribute;
  }
}

void ScreenCanvas::Put(int column, int row, char character, std::uint8_t attribute) {
  if (!OnScreen(column, row)) return;
  const std::size_t index = con::CellOffset(column, row);
  memory_[index] = static_cast<std::uint8_t>(character);
  memory_[index + 1] = attribute;
}

void ScreenCanvas::Write(int column, int row, std::string_view bytes, std::uint8_t attribute,
                         int lastColumn) {
  for (const char c : bytes) {
    if (column > lastColumn) break;
    Put(column++, row, c, attribute);
  }
}

char ScreenCanvas::CharAt(int column, int row) const {
  if (!OnScreen(column, row)) return ' ';
  return static_cast<char>(memory_[con::CellOffset(column, row)]);
}

void ScreenCanvas::DrawFrame(std::string_view title, std::string_view label,
                             std::string_view status) {
  Put(1, 1, '\xC9', kFrameAttribute);
  Put(con::kColumns, 1, '\xBB', kFrameAttribute);
  Put(1, kLastRow, '\xC8', kFrameAttribute);
  Put(con::kColumns, kLastRow, '\xBC', kFrameAttribute);
  for (int column = 2; column < con::kColumns; ++column) {
    Put(column, 1, '\xCD', kFrameAttribute);
    Put(column, kLastRow, '\xCD', kFrameAttribute);
  }
  for (int row = 2; row < kLastRow; ++row) {
    Put(1, row, '\xBA', kFrameAttribute);
    Put(con::kColumns, row, '\xBA', kFrameAttribute);
  }
  const std::string shownTitle = " " + std::string(title) + " ";
  const int titleColumn = 41 - static_cast<int>(shownTitle.size() / 2);
  Write(titleColumn, 1, shownTitle, kTitleAttribute);
  if (!label.empty()) {
    const std::string shownLabel = " " + std::string(label.substr(0, titleColumn - 6)) + " ";
    Write(3, 1, shownLabel, kFrameAttribute, titleColumn - 2);
  }
  const std::string shownStatus = " " + std::string(status) + " ";
  Write(41 - static_cast<int>(shownStatus.size() / 2), kLastRow, shownStatus, kFrameAttribute);
}

void ScreenCanvas::Show() const {
  con::RestoreScreen(memory_);
}

std::string ToPage852(std::string_view utf8) {
  std::string bytes;
  std::size_t k = 0;
  while (k < utf8.size()) {
    const int byte = con::FromUnicode(con::CodePage::cp852, NextCharacter(utf8, k));
    bytes += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return bytes;
}

}  // namespace plot
