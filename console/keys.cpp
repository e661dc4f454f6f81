// Decoding of the keyboard byte stream into keys.
#include "console/keys.h"

#include <utility>

#include "console/codepage.h"

namespace con {
namespace {

constexpr int kNone = -2;

// Number of continuation bytes after a UTF-8 lead byte, or -1 for a byte that cannot lead.
int ContinuationCount(int lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return -1;
}

bool IsContinuation(int byte) {
  return byte >= 0x80 && byte <= 0xBF;
}

}  // namespace

KeyDecoder::KeyDecoder(CodePage page, std::function<int()> readByte)
    : page_(page), readByte_(std::move(readByte)) {}

int KeyDecoder::ReadByte() {
  if (peeked_ != kNone) return std::exchange(peeked_, kNone);
  return readByte_();
}

int KeyDecoder::PeekByte() {
  if (peeked_ == kNone) peeked_ = readByte_();
  return peeked_;
}

// A character from a UTF-8 sequence whose lead byte was read; nothing when the sequence is
// invalid (its bytes up to the fault are dropped) or the page has no such character.
std::optional<Key> KeyDecoder::DecodeUtf8(int lead) {
  const int count = ContinuationCount(lead);
  if (count < 0) return std::nullopt;
  char32_t value = static_cast<char32_t>(lead & (0x3F >> count));
  for (int i = 0; i < count; ++i) {
    if (!IsContinuation(PeekByte())) return std::nullopt;
    value = (value << 6) | static_cast<char32_t>(ReadByte() & 0x3F);
  }
  // Overlong three- and four-byte forms and values past U+10FFFF are invalid.
  if ((count == 2 && value < 0x800) || (count == 3 && (value < 0x10000 || value > 0x10FFFF))) {
    return std::nullopt;
  }
  const int byte = FromUnicode(page_, value);
  if (byte < 0) return std::nullopt;
  return Key{KeyKind::kkCharacter, static_cast<std::uint8_t>(byte)};
}

Key KeyDecoder::Next() {
  for (;;) {
    const int byte = ReadByte();
    switch (byte) {
      case -1:
        return Key{KeyKind::kkBreak, 0, true};
      case 0x00: {
        const int scan = ReadByte();
        if (scan < 0) return Key{KeyKind::kkBreak, 0, true};
        return Key{KeyKind::kkExtended, static_cast<std::uint8_t>(scan)};
      }
      case 0x03:
        return Key{KeyKind::kkBreak, 0};
      case '\r':
        if (PeekByte() == '\n') ReadByte();
        return Key{KeyKind::kkCharacter, kKeyEnter};
      case '\n':
        return Key{KeyKind::kkCharacter, kKeyEnter};
      case 0x7F:
        return Key{KeyKind::kkCharacter, kKeyBackspace};
      default:
        break;
    }
    if (byte < 0x80) return Key{KeyKind::kkCharacter, static_cast<std::uint8_t>(byte)};
    if (auto key = DecodeUtf8(byte)) return *key;
  }
}

}  // namespace con
