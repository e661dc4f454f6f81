// Code pages 437 and 852 on the screen (as dumps show them) and from the keyboard.
#include <gtest/gtest.h>

#include <string>

#include "console/codepage.h"
#include "console/console.h"
#include "console/testing.h"

namespace {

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

}  // namespace
