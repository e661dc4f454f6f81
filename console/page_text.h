// Screen texts written in UTF-8 in the source and turned into a code page's bytes at compile
// time: con::Cp437<"Hibás kifejezés!"> is a std::string_view of a constant array of code page 437
// bytes, con::Cp437Char<"═"> one such byte; Cp852 and Cp852Char the same for code page 852. ASCII,
// control characters included, stands for itself. A character the page lacks, or invalid UTF-8,
// stops the build at the text (a call of CharacterMissingFromCodePage or InvalidUtf8InText in
// the compiler's message).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "console/codepage.h"
#include "console/types.h"
#include "system/messages.h"

namespace con {

// A string literal as a template argument.
template <std::size_t N>
struct Utf8Literal {
  char bytes[N] = {};
  consteval Utf8Literal(const char (&text)[N]) { std::copy_n(text, N, bytes); }
  constexpr std::string_view View() const { return {bytes, N - 1}; }
};

namespace page_text {

// Not constant: reaching either while a text is converted makes the conversion no constant
// expression, so the build fails and names the fault. The conversions run only where a constant
// is required (the static members below).
void CharacterMissingFromCodePage();
void InvalidUtf8InText();

constexpr std::uint8_t ConvertCharacter(CodePage page, char32_t character) {
  if (character < 0x80) return static_cast<std::uint8_t>(character);
  const int byte = FromUnicode(page, character);
  if (byte < 0) CharacterMissingFromCodePage();
  return static_cast<std::uint8_t>(byte);
}

// Converts `utf8` into `out` (when given) and returns its number of characters.
constexpr std::size_t ConvertText(CodePage page, std::string_view utf8, char* out) {
  std::size_t count = 0;
  for (std::size_t offset = 0; offset < utf8.size(); ++count) {
    const Utf8Decoded decoded = DecodeUtf8(utf8.substr(offset));
    if (decoded.fault != Utf8Fault::ufNone) InvalidUtf8InText();
    if (out != nullptr) out[count] = static_cast<char>(ConvertCharacter(page, decoded.character));
    offset += decoded.length;
  }
  return count;
}

template <CodePage page, Utf8Literal text>
struct Converted {
  static constexpr std::size_t kLength = ConvertText(page, text.View(), nullptr);
  static constexpr std::array<char, kLength> kBytes = [] {
    std::array<char, kLength> bytes{};
    ConvertText(page, text.View(), bytes.data());
    return bytes;
  }();
  static constexpr std::string_view kView{kBytes.data(), kLength};
};

template <CodePage page, Utf8Literal text>
consteval char ConvertOneCharacter() {
  static_assert(Converted<page, text>::kLength == 1, "a character is one character");
  return Converted<page, text>::kBytes[0];
}

}  // namespace page_text

template <Utf8Literal text>
inline constexpr std::string_view Cp437 = page_text::Converted<CodePage::cp437, text>::kView;
template <Utf8Literal text>
inline constexpr std::string_view Cp852 = page_text::Converted<CodePage::cp852, text>::kView;

template <Utf8Literal text>
inline constexpr char Cp437Char = page_text::ConvertOneCharacter<CodePage::cp437, text>();
template <Utf8Literal text>
inline constexpr char Cp852Char = page_text::ConvertOneCharacter<CodePage::cp852, text>();

// A screen text in the dialogue's two languages: the system's Hungarian text, and the English one
// that `--lang en` shows in its place (ScreenLanguage()). Both are converted at compile time; the
// English text may not be longer than `room` characters, which is the Hungarian text's length
// unless a larger place on the screen is given, so that it fits where the Hungarian one stands.
template <CodePage page, Utf8Literal hungarian, Utf8Literal english, std::size_t room = 0>
struct ScreenText {
  static constexpr std::string_view kHungarian = page_text::Converted<page, hungarian>::kView;
  static constexpr std::string_view kEnglish = page_text::Converted<page, english>::kView;
  static constexpr std::size_t kRoom = room == 0 ? kHungarian.size() : room;
  static_assert(kEnglish.size() <= kRoom,
                "the English text is longer than its place on the screen");
  static_assert(room == 0 || kHungarian.size() <= room,
                "the Hungarian text is longer than its room");

  // The text in `language`.
  static constexpr std::string_view In(Language language) {
    return language == Language::lgEnglish ? kEnglish : kHungarian;
  }
  // The text in the screens' language.
  static std::string_view Text() { return In(ScreenLanguage()); }
  // The text in the messages' language, for a standard-error line that repeats a screen text.
  static std::string_view MessageForm() { return In(MessageLanguage()); }
};

// A screen text's two languages as a value, for the rows of a table of texts.
struct TextPair {
  std::string_view hungarian;
  std::string_view english;

  constexpr std::string_view In(Language language) const {
    return language == Language::lgEnglish ? english : hungarian;
  }
};

template <Utf8Literal hungarian, Utf8Literal english, std::size_t room = 0>
using Cp437Text = ScreenText<CodePage::cp437, hungarian, english, room>;
template <Utf8Literal hungarian, Utf8Literal english, std::size_t room = 0>
using Cp852Text = ScreenText<CodePage::cp852, hungarian, english, room>;

// A Cp437Text as a TextPair, with the same checks.
template <Utf8Literal hungarian, Utf8Literal english, std::size_t room = 0>
inline constexpr TextPair Cp437Pair{Cp437Text<hungarian, english, room>::kHungarian,
                                    Cp437Text<hungarian, english, room>::kEnglish};

}  // namespace con
