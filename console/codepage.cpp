// UTF-8 out of code-page bytes, and the words for invalid UTF-8; the tables, the lookups and the
// decoder are constant, in the header.
#include "console/codepage.h"

#include "system/messages.h"

namespace con {

std::string_view Utf8FaultText(Utf8Fault fault) {
  switch (fault) {
    case Utf8Fault::ufNone:
      return MessageText("no fault");
    case Utf8Fault::ufStrayByte:
      return MessageText("a byte that starts no character");
    case Utf8Fault::ufTruncated:
      return MessageText("a truncated character");
    case Utf8Fault::ufOverlong:
      return MessageText("an overlong form");
    case Utf8Fault::ufSurrogate:
      return MessageText("a surrogate");
    case Utf8Fault::ufBeyondUnicode:
      return MessageText("a code point above U+10FFFF");
  }
  // Reached only by a value that is none of the enumerators.
  return MessageText("no fault");
}

Utf8Check CheckUtf8(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    // Decoding goes on right after each valid character, so the offset of a fault is that of its
    // character's first byte: for 'a', 0xC3, '(' the result is ufTruncated at offset 1, which
    // DescribeUtf8Fault words as byte 2.
    const Utf8Decoded decoded = DecodeUtf8(text.substr(offset));
    if (decoded.fault != Utf8Fault::ufNone) return {decoded.fault, offset};
    offset += decoded.length;
  }
  return {};
}

std::string DescribeUtf8Fault(std::string_view what, Utf8Check check) {
  return FillMessage(MessageText("{1} is not valid UTF-8: {2} at byte {3}"),
                     {what, Utf8FaultText(check.fault), std::to_string(check.offset + 1)});
}

void AppendUtf8(std::string& out, char32_t character) {
  const Utf8Encoded encoded = EncodeUtf8(character);
  // The array has room for four bytes; only the first encoded.length belong to the character.
  out.append(encoded.bytes.data(), encoded.length);
}

std::string BytesToUtf8(CodePage page, std::string_view bytes) {
  std::string out;
  // Only a first guess that saves regrowing: ASCII needs one byte each, while characters from
  // U+0800 up need three and may still make the string grow.
  out.reserve(bytes.size() * 2);
  for (char byte : bytes) AppendUtf8(out, ToUnicode(page, static_cast<std::uint8_t>(byte)));
  return out;
}

}  // namespace con
