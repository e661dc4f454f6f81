// The screen canvas: the console screen's cells in its screen-memory layout.
#include "exprplot/screen_canvas.h"

#include "console/codepage.h"
#include "console/page_text.h"

namespace plot {

// Builds a plot screen as character and attribute bytes in an image that takes the console's size
// once, at construction, so a changed terminal size needs a new canvas. Drawing goes through Put,
// which does the bounds check for Write and DrawFrame; the console sees nothing until Show hands
// the image over. Texts are code page bytes, one per column, which is what ToPage852 produces.
ScreenCanvas::ScreenCanvas() : image_(con::ScreenColumns(), con::ScreenRows()) {}

void ScreenCanvas::Put(int column, int row, char character, std::uint8_t attribute) {
  // Cells outside the image are dropped, so callers may draw past an edge without clipping first.
  if (!image_.Holds(column, row)) return;
  const std::size_t index = image_.Offset(column, row);
  image_.cells[index] = static_cast<std::uint8_t>(character);
  image_.cells[index + 1] = attribute;
}

void ScreenCanvas::Write(int column, int row, std::string_view bytes, std::uint8_t attribute,
                         int lastColumn) {
  for (const char c : bytes) {
    if (column > lastColumn) break;
    // The column advances even when Put drops the cell, so a text that starts off the canvas keeps
    // its place.
    Put(column++, row, c, attribute);
  }
}

char ScreenCanvas::CharAt(int column, int row) const {
  if (!image_.Holds(column, row)) return ' ';
  return static_cast<char>(image_.cells[image_.Offset(column, row)]);
}

void ScreenCanvas::DrawFrame(std::string_view title, std::string_view label,
                             std::string_view status) {
  const int right = LastColumn(), bottom = LastRow();
  const int middle = right / 2 + 1;
  Put(1, 1, con::Cp852Char<"╔">, kFrameAttribute);
  Put(right, 1, con::Cp852Char<"╗">, kFrameAttribute);
  Put(1, bottom, con::Cp852Char<"╚">, kFrameAttribute);
  Put(right, bottom, con::Cp852Char<"╝">, kFrameAttribute);
  for (int column = 2; column < right; ++column) {
    Put(column, 1, con::Cp852Char<"═">, kFrameAttribute);
    Put(column, bottom, con::Cp852Char<"═">, kFrameAttribute);
  }
  for (int row = 2; row < bottom; ++row) {
    Put(1, row, con::Cp852Char<"║">, kFrameAttribute);
    Put(right, row, con::Cp852Char<"║">, kFrameAttribute);
  }
  // Written after the border, which it overwrites. With 80 columns the middle is 41, so "Plot"
  // with its spaces takes columns 38 to 43.
  const std::string shownTitle = " " + std::string(title) + " ";
  const int titleColumn = middle - static_cast<int>(shownTitle.size() / 2);
  Write(titleColumn, 1, shownTitle, kTitleAttribute);
  if (!label.empty()) {
    // From column 3 to titleColumn - 2 there are titleColumn - 4 cells, two of them spaces. A
    // title at 38 leaves 32 characters for the label and keeps column 37 as border. Should the
    // title start before column 6, the negative length becomes a huge one and the cut in Write
    // does the work.
    const std::string shownLabel = " " + std::string(label.substr(0, titleColumn - 6)) + " ";
    Write(3, 1, shownLabel, kFrameAttribute, titleColumn - 2);
  }
  const std::string shownStatus = " " + std::string(status) + " ";
  Write(middle - static_cast<int>(shownStatus.size() / 2), bottom, shownStatus, kFrameAttribute);
}

void ScreenCanvas::Show() const {
  con::RestoreScreen(image_);
}

std::string ToPage852(std::string_view utf8) {
  std::string bytes;
  for (std::size_t offset = 0; offset < utf8.size();) {
    const con::Utf8Decoded decoded = con::DecodeUtf8(utf8.substr(offset));
    const int byte = decoded.fault == con::Utf8Fault::ufNone
                         ? con::FromUnicode(con::CodePage::cp852, decoded.character)
                         : -1;
    // One byte per decoded character, so the result's size is its width in columns.
    bytes += byte < 0 ? '?' : static_cast<char>(byte);
    offset += decoded.length;
  }
  return bytes;
}

}  // namespace plot
