// The two code pages the programs speak, and UTF-8. Screen cells, texts and files hold code-page
// bytes; the backends turn them into Unicode for the terminal and back for typed characters.
//
// The one UTF-8 decoder of the programs is DecodeUtf8: whatever reads UTF-8 (keys, the command
// line, texts converted at compile time) takes its verdict and its words for a fault. Whether a
// valid character is then taken is each reader's own rule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/codepage_tables.h"
#include "console/types.h"

namespace con {

constexpr const codepage_tables::Table& TableOf(CodePage page) {
  return page == CodePage::cp852 ? codepage_tables::kCp852 : codepage_tables::kCp437;
}

// The character a code-page byte shows on the screen. Bytes 0x01..0x1F and 0x7F show their
// symbol glyphs (faces, suits, arrows); 0x00 shows as a blank.
constexpr char32_t ToUnicode(CodePage page, std::uint8_t byte) {
  return TableOf(page)[byte];
}

// The code-page byte of a character: ASCII 0x20..0x7E stand for themselves, other characters are
// looked up in the page's upper half (0x80..0xFF). -1 when the page has none.
constexpr int FromUnicode(CodePage page, char32_t character) {
  if (character >= 0x20 && character <= 0x7E) return static_cast<int>(character);
  const codepage_tables::Table& table = TableOf(page);
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    if (table[static_cast<std::size_t>(byte)] == character) return byte;
  }
  return -1;
}

// The code-page byte a typed character gives, as FromUnicode, except that code page 437, which
// lacks the Hungarian letters with double acute, takes them as the letters its texts write for
// them: o and u with circumflex, and (having no capital circumflex ones) O and U with diaeresis.
// -1 when the page has none. The keys and the calculator's batch mode both take characters so.
constexpr int TypedByte(CodePage page, char32_t character) {
  const int byte = FromUnicode(page, character);
  if (byte >= 0 || page != CodePage::cp437) return byte;
  switch (character) {
    case U'ő':
      return FromUnicode(page, U'ô');
    case U'ű':
      return FromUnicode(page, U'û');
    case U'Ő':
      return FromUnicode(page, U'Ö');
    case U'Ű':
      return FromUnicode(page, U'Ü');
    default:
      return -1;
  }
}

// ---- UTF-8 ------------------------------------------------------------------------------------

// What is wrong with bytes that are no valid UTF-8.
enum class Utf8Fault : std::uint8_t {
  ufNone,
  ufStrayByte,      // a byte that starts no character: a continuation byte, or 0xF8..0xFF
  ufTruncated,      // a character cut short: the bytes end, or a byte that cannot continue it
  ufOverlong,       // a character in more bytes than it needs (0xC0 0x80 for U+0000)
  ufSurrogate,      // U+D800..U+DFFF, which UTF-8 does not carry
  ufBeyondUnicode,  // above U+10FFFF
};

// The words for a fault, as the messages of every reader give them ("a surrogate").
std::string_view Utf8FaultText(Utf8Fault fault);

struct Utf8Decoded {
  char32_t character = 0;  // when fault is ufNone
  // The bytes taken: the character's; for a fault, those up to the byte at fault (at least 1), so
  // that reading goes on there. A truncated character at the end of the bytes takes them all: a
  // reader of a stream waits for more then.
  std::size_t length = 0;
  Utf8Fault fault = Utf8Fault::ufNone;
};

// Decodes the character at the front of `bytes` (not empty). Valid is: one byte 0x00..0x7F, or a
// lead byte with its 1 to 3 continuation bytes (0x80..0xBF) that give a character in the shortest
// form, no surrogate and at most U+10FFFF. Each lead byte says its own length (0xC0, 0xC1 and
// 0xF5..0xF7 too, so that their faults are told as overlong or beyond Unicode).
constexpr Utf8Decoded DecodeUtf8(std::string_view bytes) {
  struct LeadForm {
    std::uint8_t first, last;  // the lead bytes of this length
    std::size_t length;
    std::uint8_t valueBits;  // the bits of the lead byte that belong to the character
    char32_t smallest;       // below it, the form is overlong
  };
  constexpr LeadForm kForms[] = {
      {0xC0, 0xDF, 2, 0x1F, 0x80},
      {0xE0, 0xEF, 3, 0x0F, 0x800},
      {0xF0, 0xF7, 4, 0x07, 0x10000},
  };
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  if (lead < 0x80) return {lead, 1, Utf8Fault::ufNone};
  for (const LeadForm& form : kForms) {
    if (lead < form.first || lead > form.last) continue;
    char32_t character = lead & form.valueBits;
    for (std::size_t k = 1; k < form.length; ++k) {
      if (k == bytes.size() || (static_cast<std::uint8_t>(bytes[k]) & 0xC0) != 0x80)
        return {0, k, Utf8Fault::ufTruncated};
      character = (character << 6) | (static_cast<std::uint8_t>(bytes[k]) & 0x3F);
    }
    Utf8Fault fault = Utf8Fault::ufNone;
    if (character < form.smallest) {
      fault = Utf8Fault::ufOverlong;
    } else if (character > 0x10FFFF) {
      fault = Utf8Fault::ufBeyondUnicode;
    } else if (character >= 0xD800 && character <= 0xDFFF) {
      fault = Utf8Fault::ufSurrogate;
    }
    return {fault == Utf8Fault::ufNone ? character : 0, form.length, fault};
  }
  return {0, 1, Utf8Fault::ufStrayByte};
}

// The first fault in `text` and the 0-based offset of its first byte; ufNone when it is all valid.
struct Utf8Check {
  Utf8Fault fault = Utf8Fault::ufNone;
  std::size_t offset = 0;
};
Utf8Check CheckUtf8(std::string_view text);

// The line a reader gives for invalid UTF-8 in `what`: "WHAT is not valid UTF-8: FAULT at byte N"
// (N 1-based), the same words whoever reads it.
std::string DescribeUtf8Fault(std::string_view what, Utf8Check check);

// The UTF-8 form of a character: 1 to 4 bytes.
struct Utf8Encoded {
  std::array<char, 4> bytes{};
  std::size_t length = 0;
};
constexpr Utf8Encoded EncodeUtf8(char32_t character) {
  const auto c = static_cast<std::uint32_t>(character);
  Utf8Encoded encoded;
  const auto put = [&encoded](std::uint32_t byte) {
    encoded.bytes[encoded.length++] = static_cast<char>(byte);
  };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
  return encoded;
}

// Appends `character` to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t character);

// The code-page bytes `bytes` as UTF-8, one character per byte.
std::string BytesToUtf8(CodePage page, std::string_view bytes);

}  // namespace con
