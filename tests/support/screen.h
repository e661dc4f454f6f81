// The in-process console's screen in the tests: its rows, the attributes of its cells, and the
// code-page text the programs write, as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace testsupport {

// `text` without its trailing blanks.
std::string TrimmedRight(std::string_view text);

// The text of a screen row (1-based) without its trailing blanks, in code-page bytes.
std::string TrimmedRow(int row);

// The attribute byte of the cell at (column, row), 1-based.
std::uint8_t CellAttribute(int column, int row);

// Code page 437 bytes as UTF-8, glyph for glyph as the screen shows them.
std::string Cp437Text(std::string_view bytes);

// Code page 437 bytes as Hungarian text in UTF-8: the calculator writes "ő" and "ű" as the
// page's "ô" and "û", which this reads back as the letters meant.
std::string HungarianCp437Text(std::string_view bytes);

}  // namespace testsupport
