/*
 * Reads rows and attributes from the in-process console's cells and turns code-page bytes into
 * UTF-8 that tests can compare with literals.
 */
#include "tests/support/screen.h"

#include <cstddef>
#include <utility>

#include "console/codepage.h"
#include "console/console.h"
#include "console/testing.h"

namespace testsupport {

std::string TrimmedRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  // Text of blanks only, or none, gives npos and so an empty string.
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::string TrimmedRow(int row) {
  return TrimmedRight(con::RowText(row));
}

std::uint8_t CellAttribute(int column, int row) {
  // The attribute is the byte after the cell's offset, hence the 1.
  return con::Cells()[con::CellOffset(column, row, con::ScreenColumns()) + 1];
}

std::string Cp437Text(std::string_view bytes) {
  return con::BytesToUtf8(con::CodePage::cp437, bytes);
}

std::string HungarianCp437Text(std::string_view bytes) {
  std::string text = Cp437Text(bytes);
  for (const auto& [glyph, letter] : {std::pair{"ô", "ő"}, std::pair{"û", "ű"}}) {
    // The search resumes at the replacement, which never matches the glyph again, so the loop
    // ends.
    for (std::size_t at = text.find(glyph); at != std::string::npos; at = text.find(glyph, at)) {
      text.replace(at, std::string_view(glyph).size(), letter);
    }
  }
  return text;
}

}  // namespace testsupport
