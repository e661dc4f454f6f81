// Texts of the command-line traces both program families print: rows of cells aligned in columns,
// and code-page bytes as UTF-8 for a JSON writer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/types.h"

namespace con {

// The texts `show(item)` of the items, in order, with `separator` between them.
template <typename Items, typename Show>
std::string JoinedTexts(const Items& items, Show show, std::string_view separator = " ") {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += separator;
    out += show(item);
  }
  return out;
}

// The width of UTF-8 text on a terminal: one column per character.
std::size_t TextWidth(std::string_view utf8);

// The rows (UTF-8 cells) as lines, each ending in a line end: every cell but a row's last is
// padded with blanks to the width of its column's widest cell, and two blanks separate the
// columns. A row may have fewer cells than others; blanks at a line's end are dropped.
std::string AlignColumns(const std::vector<std::vector<std::string>>& rows);

// The code-page bytes as UTF-8, as BytesToUtf8, except that the control bytes 0x00..0x1F and 0x7F
// stay the control characters they are (a JSON writer escapes them) instead of the screen's
// glyphs.
std::string BytesToUtf8WithControls(CodePage page, std::string_view bytes);

}  // namespace con
