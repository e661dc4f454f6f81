// A dump's rows: every cell through the code page, the blanks at a row's end trimmed, whatever
// byte shows them.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/codepage.h"
#include "console/console.h"
#include "console/testing.h"

namespace {

TEST(Dump, TrimsEveryByteThatShowsAsABlankAtTheEndOfARow) {
  struct Case {
    const char* name;
    con::CodePage page;
    std::string row;       // the bytes written from column 1 of row 1
    std::string expected;  // the dump's first line
  };
  const Case cases[] = {
      {"trailing spaces", con::CodePage::cp437, "ab  ", "ab"},
      {"NUL shows as a blank and is trimmed too", con::CodePage::cp437, std::string("a\0b\0\0", 5),
       "a b"},
      {"a no-break space is no blank", con::CodePage::cp437, "a\xff", "a\xc2\xa0"},
      {"the same byte in the other page", con::CodePage::cp852, "a\xff ", "a\xc2\xa0"},
      {"a row of blanks is empty", con::CodePage::cp852, std::string(80, ' '), ""},
      {"a full row is whole", con::CodePage::cp852, std::string(79, '.') + "\xc5",
       std::string(79, '.') + "┼"},
      {"glyphs of two and three bytes", con::CodePage::cp437, "\x82\xcd\x01", "é═☺"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con::StartInProcess(c.page, "k");
    con::WriteLayer(c.row);
    con::ReadKeyCode();
    const std::string& dump = con::DumpLog();
    EXPECT_EQ(dump.substr(0, dump.find('\n')), c.expected);
    EXPECT_EQ(dump.substr(dump.find('\n')), std::string(25, '\n') + "\f\n");
  }
}

// Whole screens of rows that mix printable ASCII with every other glyph at every place, and end in
// blanks of every length: each row as its cells give it one by one, in both code pages.
TEST(Dump, EveryRowIsItsCellsGlyphsUpToTheLastThatIsNoBlank) {
  std::mt19937 rng(2024);
  const auto glyph = [](con::CodePage page, char byte) {
    const con::Utf8Encoded utf8 =
        con::EncodeUtf8(con::ToUnicode(page, static_cast<std::uint8_t>(byte)));
    return std::string(utf8.bytes.data(), utf8.length);
  };
  for (const con::CodePage page : {con::CodePage::cp437, con::CodePage::cp852}) {
    for (int screen = 0; screen < 20; ++screen) {
      con::StartInProcess(page, "k");
      std::string expected;
      for (int row = 1; row <= 25; ++row) {
        const int width = row < 25 ? 80 : 79;  // the last row's last cell would scroll the screen
        const int shown = static_cast<int>(rng() % (width + 1));
        std::string bytes;
        for (int column = 0; column < width; ++column) {
          char byte = ' ';
          if (column >= shown) {
            byte = rng() % 4 == 0 ? '\0' : ' ';  // both show as blanks
          } else if (rng() % 8 != 0) {
            byte = static_cast<char>(0x20 + rng() % 0x5F);
          } else {
            do byte = static_cast<char>(rng() % 256);
            while (byte == 7 || byte == 8 || byte == 10 || byte == 13);
          }
          bytes += byte;
        }
        con::MoveCursor(1, row);
        con::WriteLayer(bytes);
        std::size_t last = bytes.size();
        while (last > 0 && con::ToUnicode(page, static_cast<std::uint8_t>(bytes[last - 1])) == U' ')
          --last;
        for (std::size_t cell = 0; cell < last; ++cell) expected += glyph(page, bytes[cell]);
        expected += '\n';
      }
      con::ReadKeyCode();
      EXPECT_EQ(con::DumpLog(), expected + "\f\n") << "screen " << screen;
    }
  }
}

}  // namespace
