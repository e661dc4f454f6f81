// Code pages 437 and 852 on the screen (as dumps show them) and from the keyboard.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/codepage.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/page_text.h"
#include "console/testing.h"
#include "tests/support/english_messages.h"
#include "tests/support/invalid_utf8.h"

namespace {

// The words for invalid UTF-8 are messages: English here, whatever the locale.
[[maybe_unused]] const bool kEnglish = testsupport::PinEnglishMessages();

constexpr std::uint8_t ByteOf(char c) {
  return static_cast<std::uint8_t>(c);
}

TEST(CodePages, TheLettersOfTheDialogueShowAsTheirCharacters) {
  struct Case {
    const char* name;
    con::CodePage page;
    std::uint8_t byte;
    const char* utf8;
  };
  using con::CodePage;
  const Case cases[] = {
      {"a acute", CodePage::cp437, 0xA0, "\xc3\xa1"},
      {"e acute", CodePage::cp437, 0x82, "\xc3\xa9"},
      {"i acute", CodePage::cp437, 0xA1, "\xc3\xad"},
      {"o acute", CodePage::cp852, 0xA2, "\xc3\xb3"},
      {"o diaeresis", CodePage::cp852, 0x94, "\xc3\xb6"},
      {"u diaeresis", CodePage::cp437, 0x81, "\xc3\xbc"},
      {"u acute", CodePage::cp852, 0xA3, "\xc3\xba"},
      {"capital U diaeresis", CodePage::cp852, 0x9A, "\xc3\x9c"},
      {"o circumflex of 437", CodePage::cp437, 0x93, "\xc3\xb4"},
      {"u circumflex of 437", CodePage::cp437, 0x96, "\xc3\xbb"},
      {"u double acute of 852", CodePage::cp852, 0xFB, "\xc5\xb1"},
      {"o double acute of 852", CodePage::cp852, 0x8B, "\xc5\x91"},
      {"double top-left corner", CodePage::cp437, 0xC9, "\xe2\x95\x94"},
      {"double horizontal in 852", CodePage::cp852, 0xCD, "\xe2\x95\x90"},
      {"full block", CodePage::cp852, 0xDB, "\xe2\x96\x88"},
      {"glyph of byte 1", CodePage::cp437, 0x01, "\xe2\x98\xba"},
      {"glyph of byte 0x7F", CodePage::cp852, 0x7F, "\xe2\x8c\x82"},
      {"byte 0 is a blank", CodePage::cp437, 0x00, " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(con::BytesToUtf8(c.page, std::string(1, static_cast<char>(c.byte))), c.utf8);
  }
}

// The texts written in UTF-8 become the bytes the screens show: the letters of the dialogues in
// each page, ASCII and control characters as themselves, the frame's lines.
TEST(CodePages, TextsConvertAtCompileTimeToThePagesBytes) {
  EXPECT_EQ(con::Cp437<"áéíóöüúÜôû">, "\xA0\x82\xA1\xA2\x94\x81\xA3\x9A\x93\x96");
  EXPECT_EQ(con::Cp852<"áéíóöüúÜőű">, "\xA0\x82\xA1\xA2\x94\x81\xA3\x9A\x8B\xFB");
  EXPECT_EQ(con::Cp437<"a\t1 ~\n">, "a\t1 ~\n");
  EXPECT_EQ(con::Cp437<"">, "");
  EXPECT_EQ(con::Cp437<"╔═╗║╚╝─">, "\xC9\xCD\xBB\xBA\xC8\xBC\xC4");
  EXPECT_EQ(con::Cp852Char<"▀">, '\xDF');
  EXPECT_EQ(con::Cp852Char<"░">, '\xB0');
}

// Every character of a page's upper half, typed as UTF-8, is read back as its byte.
TEST(CodePages, EveryUpperHalfCharacterTypedComesBackAsItsByte) {
  for (con::CodePage page : {con::CodePage::cp437, con::CodePage::cp852}) {
    std::string bytes;
    for (int byte = 0x80; byte <= 0xFF; ++byte) bytes += static_cast<char>(byte);
    con::StartInProcess(page, con::BytesToUtf8(page, bytes));
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      SCOPED_TRACE(byte);
      EXPECT_EQ(con::ReadKeyCode(), byte);
    }
  }
}

TEST(CodePages, ADumpShowsTheRowsThroughThePage) {
  con::StartInProcess(con::CodePage::cp852, "k");
  con::WriteLayer(
      "\xc9\xcd\xbb \x9a"
      "ss\x94n le egy billenty\xfbt!");
  con::MoveCursor(80, 24);
  con::WriteLayer("\xbc");
  con::ReadKeyCode();
  const std::string expected =
      "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 \xc3\x9css\xc3\xb6n le egy "
      "billenty\xc5\xb1t!\n" +
      std::string(22, '\n') + std::string(79, ' ') + "\xe2\x95\x9d\n\n\f\n";
  EXPECT_EQ(con::DumpLog(), expected);
}

TEST(Utf8, ValidCharactersDecodeWithTheirLength) {
  struct Case {
    const char* name;
    std::string bytes;
    char32_t character;
    std::size_t length;
  };
  const Case cases[] = {
      {"ASCII", "a", U'a', 1},
      {"NUL", std::string(1, '\0'), 0, 1},
      {"the smallest two-byte form", "\u0080", 0x80, 2},
      {"a letter", "ő", U'ő', 2},
      {"the largest two-byte form", "\u07FF", 0x7FF, 2},
      {"the smallest three-byte form", "\u0800", 0x800, 3},
      {"just below the surrogates", "\uD7FF", 0xD7FF, 3},
      {"just above the surrogates", "\uE000", 0xE000, 3},
      {"a box-drawing line", "═", U'═', 3},
      {"the smallest four-byte form", "\U00010000", 0x10000, 4},
      {"the last code point", "\U0010FFFF", 0x10FFFF, 4},
      {"only the first character", "éa", U'é', 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const con::Utf8Decoded decoded = con::DecodeUtf8(c.bytes);
    EXPECT_EQ(decoded.fault, con::Utf8Fault::ufNone);
    EXPECT_EQ(decoded.character, c.character);
    EXPECT_EQ(decoded.length, c.length);
  }
}

// The keys of `bytes` in the script syntax, the stream ended after them.
std::vector<con::Key> ScriptKeys(const std::string& bytes) {
  con::KeyDecoder decoder(con::CodePage::cp852, con::KeySyntax::ksScript);
  decoder.Feed(bytes);
  decoder.EndOfInput();
  std::vector<con::Key> keys;
  for (std::optional<con::Key> key = decoder.Next(); key && !key->endOfInput; key = decoder.Next())
    keys.push_back(*key);
  return keys;
}

// Each kind of invalid UTF-8 has one verdict, one text, and the keys drop it: only the ASCII
// around it comes through, whether more bytes follow or the stream ends.
TEST(Utf8, InvalidFormsHaveOneVerdictAndTheKeysDropThem) {
  for (const testsupport::InvalidUtf8Case& c : testsupport::kInvalidUtf8Cases) {
    SCOPED_TRACE(c.name);
    const con::Utf8Check check = con::CheckUtf8(c.text);
    EXPECT_EQ(check.fault, c.fault);
    EXPECT_EQ(check.offset + 1, c.byte);
    std::vector<con::Key> ascii;
    for (const char byte : std::string(c.text)) {
      if (static_cast<unsigned char>(byte) < 0x80)
        ascii.push_back({con::KeyKind::kkCharacter, static_cast<std::uint8_t>(byte)});
    }
    EXPECT_EQ(ScriptKeys(c.text), ascii);
    ascii.push_back({con::KeyKind::kkCharacter, 'z'});
    EXPECT_EQ(ScriptKeys(std::string(c.text) + "z"), ascii);
  }
  EXPECT_EQ(con::Utf8FaultText(con::Utf8Fault::ufOverlong), "an overlong form");
  EXPECT_EQ(con::Utf8FaultText(con::Utf8Fault::ufSurrogate), "a surrogate");
  EXPECT_EQ(con::Utf8FaultText(con::Utf8Fault::ufTruncated), "a truncated character");
  EXPECT_EQ(con::Utf8FaultText(con::Utf8Fault::ufBeyondUnicode), "a code point above U+10FFFF");
  EXPECT_EQ(con::Utf8FaultText(con::Utf8Fault::ufStrayByte), "a byte that starts no character");
  EXPECT_EQ(con::DescribeUtf8Fault("the text", {con::Utf8Fault::ufSurrogate, 2}),
            "the text is not valid UTF-8: a surrogate at byte 3");
}

// A character split between two feeds waits for its rest; a fault shows as soon as its byte comes.
TEST(Utf8, TheKeysWaitForTheRestOfACharacter) {
  con::KeyDecoder decoder(con::CodePage::cp852, con::KeySyntax::ksTerminal);
  decoder.Feed("\xC5");
  EXPECT_EQ(decoder.Next(), std::nullopt);
  decoder.Feed("\xB1");
  EXPECT_EQ(decoder.Next(), (con::Key{con::KeyKind::kkCharacter, ByteOf(con::Cp852Char<"ű">)}));
  decoder.Feed("\xED\xA0");
  EXPECT_EQ(decoder.Next(), std::nullopt);
  decoder.Feed("\x80x");
  EXPECT_EQ(decoder.Next(), (con::Key{con::KeyKind::kkCharacter, 'x'}));
}

// The letters page 437 lacks are typed as the letters its texts write for them; page 852 has them.
TEST(CodePages, TypedDoubleAcuteLettersTakeThePagesStandIns) {
  struct Case {
    char32_t typed;
    int cp437;
    int cp852;
  };
  const Case cases[] = {
      {U'ő', ByteOf(con::Cp437Char<"ô">), ByteOf(con::Cp852Char<"ő">)},
      {U'ű', ByteOf(con::Cp437Char<"û">), ByteOf(con::Cp852Char<"ű">)},
      {U'Ő', ByteOf(con::Cp437Char<"Ö">), ByteOf(con::Cp852Char<"Ő">)},
      {U'Ű', ByteOf(con::Cp437Char<"Ü">), ByteOf(con::Cp852Char<"Ű">)},
      {U'é', ByteOf(con::Cp437Char<"é">), ByteOf(con::Cp852Char<"é">)},
      {U'€', -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.typed));
    EXPECT_EQ(con::TypedByte(con::CodePage::cp437, c.typed), c.cp437);
    EXPECT_EQ(con::TypedByte(con::CodePage::cp852, c.typed), c.cp852);
  }
}

}  // namespace
