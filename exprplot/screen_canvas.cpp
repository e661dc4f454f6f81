// The screen canvas: 80x25 cells in the console's screen-memory layout.
#include "exprplot/screen_canvas.h"

#include "console/codepage.h"
#include "console/page_text.h"

namespace plot {

namespace {

bool OnScreen(int column, int row) {
  return column >= 1 && column <= con::kColumns && row >= 1 && row <= con::kRows;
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
  Put(1, 1, con::Cp852Char<"╔">, kFrameAttribute);
  Put(con::kColumns, 1, con::Cp852Char<"╗">, kFrameAttribute);
  Put(1, kLastRow, con::Cp852Char<"╚">, kFrameAttribute);
  Put(con::kColumns, kLastRow, con::Cp852Char<"╝">, kFrameAttribute);
  for (int column = 2; column < con::kColumns; ++column) {
    Put(column, 1, con::Cp852Char<"═">, kFrameAttribute);
    Put(column, kLastRow, con::Cp852Char<"═">, kFrameAttribute);
  }
  for (int row = 2; row < kLastRow; ++row) {
    Put(1, row, con::Cp852Char<"║">, kFrameAttribute);
    Put(con::kColumns, row, con::Cp852Char<"║">, kFrameAttribute);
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
  for (std::size_t offset = 0; offset < utf8.size();) {
    const con::Utf8Decoded decoded = con::DecodeUtf8(utf8.substr(offset));
    const int byte = decoded.fault == con::Utf8Fault::ufNone
                         ? con::FromUnicode(con::CodePage::cp852, decoded.character)
                         : -1;
    bytes += byte < 0 ? '?' : static_cast<char>(byte);
    offset += decoded.length;
  }
  return bytes;
}

}  // namespace plot
