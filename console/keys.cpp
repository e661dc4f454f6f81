// Decoding of the keyboard byte stream into keys.
#include "console/keys.h"

#include <utility>

#include "console/codepage.h"

namespace con {
namespace {

constexpr Key Character(std::uint8_t code) {
  return Key{KeyKind::kkCharacter, code};
}
constexpr Key Extended(std::uint8_t scan) {
  return Key{KeyKind::kkExtended, scan};
}

struct KnownSequence {
  const char* bytes;
  Key key;
};

// What the cursor, editing and function keys send on the common terminals (normal and
// application cursor mode, xterm, rxvt and the Linux console), whatever their descriptions say.
constexpr KnownSequence kCommonSequences[] = {
    {"\033[A", Extended(scan::kUp)},           {"\033[B", Extended(scan::kDown)},
    {"\033[C", Extended(scan::kRight)},        {"\033[D", Extended(scan::kLeft)},
    {"\033OA", Extended(scan::kUp)},           {"\033OB", Extended(scan::kDown)},
    {"\033OC", Extended(scan::kRight)},        {"\033OD", Extended(scan::kLeft)},
    {"\033[H", Extended(scan::kHome)},         {"\033[F", Extended(scan::kEnd)},
    {"\033OH", Extended(scan::kHome)},         {"\033OF", Extended(scan::kEnd)},
    {"\033[1~", Extended(scan::kHome)},        {"\033[4~", Extended(scan::kEnd)},
    {"\033[7~", Extended(scan::kHome)},        {"\033[8~", Extended(scan::kEnd)},
    {"\033[2~", Extended(scan::kInsert)},      {"\033[3~", Extended(scan::kDelete)},
    {"\033[5~", Extended(scan::kPageUp)},      {"\033[6~", Extended(scan::kPageDown)},
    {"\033OP", Extended(scan::kF1)},           {"\033OQ", Extended(scan::kF1 + 1)},
    {"\033OR", Extended(scan::kF1 + 2)},       {"\033OS", Extended(scan::kF1 + 3)},
    {"\033[11~", Extended(scan::kF1)},         {"\033[12~", Extended(scan::kF1 + 1)},
    {"\033[13~", Extended(scan::kF1 + 2)},     {"\033[14~", Extended(scan::kF1 + 3)},
    {"\033[15~", Extended(scan::kF1 + 4)},     {"\033[17~", Extended(scan::kF1 + 5)},
    {"\033[18~", Extended(scan::kF1 + 6)},     {"\033[19~", Extended(scan::kF1 + 7)},
    {"\033[20~", Extended(scan::kF1 + 8)},     {"\033[21~", Extended(scan::kF10)},
    {"\033[23~", Extended(scan::kF11)},        {"\033[24~", Extended(scan::kF12)},
    {"\033[[A", Extended(scan::kF1)},          {"\033[[B", Extended(scan::kF1 + 1)},
    {"\033[[C", Extended(scan::kF1 + 2)},      {"\033[[D", Extended(scan::kF1 + 3)},
    {"\033[[E", Extended(scan::kF1 + 4)},      {"\033OM", Character(kKeyEnter)},
    {"\033[200~", Key{KeyKind::kkPasteStart}}, {"\033[201~", Key{KeyKind::kkPasteEnd}},
};

constexpr std::uint8_t kEscape = 0x1B;
// A terminal sends NUL for Ctrl-@ (Ctrl-Space, Ctrl-2); the PC keyboard gives that key as the
// extended key of scan code 3, so it never reads as the first code of an extended key.
constexpr std::uint8_t kCtrlAtScan = 3;

}  // namespace

KeyDecoder::KeyDecoder(CodePage page, KeySyntax syntax) : page_(page), syntax_(syntax) {
  if (syntax_ != KeySyntax::ksTerminal) return;
  for (const KnownSequence& known : kCommonSequences) AddSequence(known.bytes, known.key);
}

void KeyDecoder::AddSequence(std::string bytes, Key key) {
  if (bytes.size() < 2 || static_cast<std::uint8_t>(bytes[0]) != kEscape) return;
  for (Sequence& sequence : sequences_) {
    if (sequence.bytes == bytes) {
      sequence.key = key;
      return;
    }
  }
  sequences_.push_back({std::move(bytes), key});
}

void KeyDecoder::Feed(std::string_view bytes) {
  held_.erase(0, heldStart_);
  heldStart_ = 0;
  held_.append(bytes);
}

void KeyDecoder::Consume(std::size_t length) {
  heldStart_ += length;
  if (heldStart_ >= held_.size()) {
    held_.clear();
    heldStart_ = 0;
  }
}

void KeyDecoder::EndOfInput() {
  ended_ = true;
}

bool KeyDecoder::AwaitsEscapeTail() const {
  Key key;
  std::size_t length = 0;
  return ready_.empty() && !Held().empty() && static_cast<std::uint8_t>(Held()[0]) == kEscape &&
         syntax_ == KeySyntax::ksTerminal && MatchEscape(key, length) == Match::mtIncomplete;
}

void KeyDecoder::TimeOut() {
  if (!AwaitsEscapeTail()) return;
  if (Held().size() == 1) {
    Consume(1);
    ready_.push_back(Character(kKeyEscape));
    return;
  }
  Consume(Held().size());  // a cut sequence: no key the layer knows
}

std::optional<Key> KeyDecoder::Next() {
  if (!ready_.empty()) {
    const Key key = ready_.front();
    ready_.pop_front();
    return key;
  }
  for (;;) {
    if (Held().empty()) {
      if (ended_) return Key{KeyKind::kkBreak, 0, true};
      return std::nullopt;
    }
    Key key;
    std::size_t length = 1;
    switch (MatchFront(key, length)) {
      case Match::mtKey:
        Consume(length);
        if (key.kind == KeyKind::kkPasteStart) inPaste_ = true;
        if (key.kind == KeyKind::kkPasteEnd) inPaste_ = false;
        return key;
      case Match::mtDropped:
        Consume(length);
        continue;
      case Match::mtIncomplete:
        if (!ended_) return std::nullopt;
        // The stream ended inside a key: what was held of it counts for nothing.
        Consume(Held().size());
        continue;
      case Match::mtNone:
        break;
    }
  }
}

KeyDecoder::Match KeyDecoder::MatchFront(Key& key, std::size_t& length) const {
  const std::string_view held = Held();
  const auto byte = static_cast<std::uint8_t>(held[0]);
  const bool script = syntax_ == KeySyntax::ksScript;
  length = 1;
  switch (byte) {
    case 0x00:
      if (!script) {
        key = Extended(kCtrlAtScan);
        return Match::mtKey;
      }
      if (held.size() < 2) return Match::mtIncomplete;
      key = Extended(static_cast<std::uint8_t>(held[1]));
      length = 2;
      return Match::mtKey;
    case 0x03:
      key = Key{KeyKind::kkBreak, 0};
      return Match::mtKey;
    case 0x1A:
      if (script) break;
      key = Key{KeyKind::kkStop};
      return Match::mtKey;
    case '\r':
      if (script || inPaste_) {
        if (held.size() < 2 && !ended_) return Match::mtIncomplete;
        if (held.size() >= 2 && held[1] == '\n') length = 2;
      }
      key = Character(kKeyEnter);
      return Match::mtKey;
    case '\n':
      key = Character(kKeyEnter);
      return Match::mtKey;
    case 0x7F:
      key = Character(kKeyBackspace);
      return Match::mtKey;
    case kEscape:
      if (script) break;
      if (const Match match = MatchEscape(key, length); match != Match::mtNone) return match;
      length = 1;
      break;
    default:
      if (byte >= 0x80) return MatchUtf8(key, length);
      break;
  }
  key = Character(byte);
  return Match::mtKey;
}

// A UTF-8 sequence at the front: a character of the page, refused when the page has none,
// dropped when invalid (then only its bytes up to the fault go); it waits while the bytes held
// end inside it.
KeyDecoder::Match KeyDecoder::MatchUtf8(Key& key, std::size_t& length) const {
  const std::string_view held = Held();
  const Utf8Decoded decoded = DecodeUtf8(held);
  length = decoded.length;
  if (decoded.fault == Utf8Fault::ufTruncated && length == held.size()) return Match::mtIncomplete;
  if (decoded.fault != Utf8Fault::ufNone) return Match::mtDropped;
  const int byte = TypedByte(page_, decoded.character);
  key = byte < 0 ? Key{KeyKind::kkRefused} : Character(static_cast<std::uint8_t>(byte));
  return Match::mtKey;
}

// An escape sequence at the front (terminal syntax): a known one is its key; a complete CSI or
// SS3 sequence of another key (ESC [ or ESC O, parameters, intermediates, final) is dropped whole;
// a start of either waits for more. ESC before anything else is no sequence: it is the Esc key,
// and what follows is a key of its own, so a key typed at once after Esc is kept.
KeyDecoder::Match KeyDecoder::MatchEscape(Key& key, std::size_t& length) const {
  const std::string_view held = Held();
  bool prefix = held.size() == 1;
  for (const Sequence& sequence : sequences_) {
    if (held.starts_with(sequence.bytes)) {
      key = sequence.key;
      length = sequence.bytes.size();
      return Match::mtKey;
    }
    if (std::string_view(sequence.bytes).starts_with(held)) prefix = true;
  }
  if (prefix) return Match::mtIncomplete;
  if (held[1] != '[' && held[1] != 'O') return Match::mtNone;
  auto in = [](char c, int low, int high) {
    return static_cast<std::uint8_t>(c) >= low && static_cast<std::uint8_t>(c) <= high;
  };
  std::size_t i = 2;
  while (i < held.size() && in(held[i], 0x30, 0x3F)) ++i;
  while (i < held.size() && in(held[i], 0x20, 0x2F)) ++i;
  if (i == held.size()) return Match::mtIncomplete;
  if (!in(held[i], 0x40, 0x7E)) return Match::mtNone;
  length = i + 1;
  return Match::mtDropped;
}

}  // namespace con
