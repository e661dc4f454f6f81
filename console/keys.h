// Keys as the layer sees them, and the decoding of a byte stream (standard input when headless,
// the scripted keys in-process) into keys.
//
// Byte rules: a UTF-8 sequence is one character of the code page (dropped when the page has
// none); 0x00 followed by a byte is an extended key with that scan code; CR, LF and CR LF are one
// Enter; 0x7F is Backspace; 0x03 is a keyboard break; bytes 0x80..0xFF that do not form valid
// UTF-8 are dropped; every other byte is itself. The end of the stream is a keyboard break.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "console/console.h"

namespace con {

enum class KeyKind : std::uint8_t { kkCharacter, kkExtended, kkBreak };

struct Key {
  KeyKind kind = KeyKind::kkBreak;
  std::uint8_t code = 0;    // the character byte, or the scan code of an extended key
  bool endOfInput = false;  // a break that came from the end of the stream
};

class KeyDecoder {
 public:
  // `readByte` gives the next byte of the stream, or -1 at its end (it may block).
  KeyDecoder(CodePage page, std::function<int()> readByte);

  // The next key, reading as many bytes as it takes.
  Key Next();

 private:
  int ReadByte();
  int PeekByte();
  std::optional<Key> DecodeUtf8(int lead);

  CodePage page_;
  std::function<int()> readByte_;
  int peeked_ = -2;  // -2: nothing peeked
};

}  // namespace con
