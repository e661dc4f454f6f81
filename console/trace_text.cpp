// Column alignment and the UTF-8 form of code-page bytes for the traces.
#include "console/trace_text.h"

#include <algorithm>
#include <cstdint>

#include "console/codepage.h"

namespace con {

namespace {

constexpr std::size_t kColumnGap = 2;

bool IsControlByte(std::uint8_t byte) {
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::size_t TextWidth(std::string_view utf8) {
  // Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only continue a character:
  // "é" is two bytes, C3 and A9, and counts as 1.
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string AlignColumns(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths;
  for (const std::vector<std::string>& row : rows) {
    // Rows may differ in length, so the list of widths grows to the longest row.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t column = 0; column < row.size(); ++column)
      widths[column] = std::max(widths[column], TextWidth(row[column]));
  }
  std::string out;
  for (const std::vector<std::string>& row : rows) {
    std::string line;
    for (std::size_t column = 0; column < row.size(); ++column) {
      line += row[column];
      // The last cell gets no padding. In a column 5 wide, a cell of width 3 gets 5 - 3 + 2 = 4
      // blanks.
      if (column + 1 < row.size())
        line.append(widths[column] - TextWidth(row[column]) + kColumnGap, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + '\n';
  }
  return out;
}

std::string BytesToUtf8WithControls(CodePage page, std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    // A control byte's value is its own code point, so it bypasses the page's table.
    AppendUtf8(out, IsControlByte(byte) ? char32_t{byte} : ToUnicode(page, byte));
  }
  return out;
}

}  // namespace con
