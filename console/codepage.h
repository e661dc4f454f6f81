// The two code pages the programs speak, and UTF-8. Screen cells, texts and files hold code-page
// bytes; the backends turn them into Unicode for the terminal and back for typed characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/types.h"

namespace con {

// The character a code-page byte shows on the screen. Bytes 0x01..0x1F and 0x7F show their
// symbol glyphs (faces, suits, arrows); 0x00 shows as a blank.
char32_t ToUnicode(CodePage page, std::uint8_t byte);

// The code-page byte of a typed character: ASCII 0x20..0x7E stand for themselves, other
// characters are looked up in the page's upper half (0x80..0xFF). -1 when the page has none.
int FromUnicode(CodePage page, char32_t character);

// Appends `character` to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t character);

// The code-page bytes `bytes` as UTF-8, one character per byte.
std::string BytesToUtf8(CodePage page, std::string_view bytes);

}  // namespace con
