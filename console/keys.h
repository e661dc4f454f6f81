// Keys as the layer sees them, and the one decoder that turns a keyboard byte stream into keys:
// standard input when headless, the scripted keys in-process, the terminal's bytes in the
// terminal backend.
//
// Rules of both syntaxes: 0x03 is a keyboard break; 0x7F is Backspace (8); LF is Enter (13); a
// UTF-8 sequence is one character of the code page; a character the page lacks is a refused key
// (the layer rings the bell), except that code page 437, which has neither, takes the Hungarian
// letters o and u with double acute as its o and u with circumflex (and the capitals as its O and
// U with diaeresis, having no capital circumflex ones: TypedByte); invalid UTF-8 (DecodeUtf8's
// verdict: stray, truncated, overlong, surrogate, beyond U+10FFFF) is dropped, each fault up to
// the byte where it shows; every other byte is itself.
// - Script (headless and in-process): 0x00 followed by a byte is an extended key with that scan
//   code; CR and CR LF are one Enter; the end of the stream is a keyboard break.
// - Terminal: 0x1A (Ctrl-Z) is the stop key; 0x00 (Ctrl-@) is the extended key of scan code 3;
//   an escape sequence of a cursor, editing or function key is that extended key, a CSI or SS3
//   sequence of another key is dropped whole; ESC before anything else (once the escape delay has
//   passed, before another ESC, a character or a control byte) is the Esc key itself, and what
//   follows it is decoded as keys of their own: no key combines with Esc, so none typed after it
//   is lost. CR is Enter at once. A bracketed paste (ESC [200~ text ESC [201~) is a paste start
//   key, the text's keys (CR LF in it one Enter), and a paste end key.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/types.h"

namespace con {

enum class KeyKind : std::uint8_t {
  kkCharacter,
  kkExtended,
  kkBreak,
  kkRefused,     // a typed character the code page has not
  kkPasteStart,  // the keys up to kkPasteEnd were pasted, not typed
  kkPasteEnd,
  kkStop,    // the terminal's Ctrl-Z: stop the program as a shell job
  kkResize,  // no key: the terminal's size changed (reported only when the layer asks for it)
};

struct Key {
  KeyKind kind = KeyKind::kkBreak;
  std::uint8_t code = 0;    // the character byte, or the scan code of an extended key
  bool endOfInput = false;  // a break that came from the end of the stream

  bool operator==(const Key&) const = default;
};

enum class KeySyntax : std::uint8_t { ksScript, ksTerminal };

class KeyDecoder {
 public:
  KeyDecoder(CodePage page, KeySyntax syntax);

  // Teaches the terminal syntax one more escape sequence (from the terminal's description);
  // the sequences of the common terminals are known already.
  void AddSequence(std::string bytes, Key key);

  // Adds bytes of the stream.
  void Feed(std::string_view bytes);
  // The next key the bytes fed so far complete; nothing while they hold none or only its start.
  std::optional<Key> Next();

  // True when the bytes held start an escape sequence that may still go on: the terminal backend
  // waits a moment for the rest, then calls TimeOut(), which takes a lone ESC as the Esc key and
  // drops a cut sequence whole.
  bool AwaitsEscapeTail() const;
  void TimeOut();

  // The stream has ended: the bytes held are taken as they stand (a cut extended key or UTF-8
  // sequence is dropped) and every key after them is a break marked endOfInput.
  void EndOfInput();

 private:
  enum class Match : std::uint8_t { mtKey, mtDropped, mtIncomplete, mtNone };
  // Decodes the key at the front of the held bytes; `length` is how many bytes it takes.
  Match MatchFront(Key& key, std::size_t& length) const;
  Match MatchUtf8(Key& key, std::size_t& length) const;
  Match MatchEscape(Key& key, std::size_t& length) const;

  std::string_view Held() const { return std::string_view(held_).substr(heldStart_); }
  void Consume(std::size_t length);

  struct Sequence {
    std::string bytes;
    Key key;
  };

  CodePage page_;
  KeySyntax syntax_;
  std::vector<Sequence> sequences_;
  std::string held_;  // bytes fed, decoded up to heldStart_
  std::size_t heldStart_ = 0;
  std::deque<Key> ready_;
  bool ended_ = false;
  bool inPaste_ = false;  // between the start and end sequences of a bracketed paste
};

}  // namespace con
