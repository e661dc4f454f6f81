// A dump's rows: every cell through the code page, the blanks at a row's end trimmed, whatever
// byte shows them.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
