// The token record: its line, and reading lines of a token file back with ReadFrom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/page_text.h"
#include "exprlex/lex_token.h"
#include "tests/support/files.h"

namespace {

using exprlex::LexKind;
using exprlex::LexToken;

TEST(LexToken, IsWrittenAsCodeBlankAndAtMostNineCharacters) {
  struct Case {
    LexKind kind;
    std::string text;
    std::string line;
  };
  // The limit of nine counts the text alone, without the code and the blank: ALPHABETAXYZ keeps
  // ALPHABETA. The last case shows that lxEnd is written as code 3 like any other kind.
  const Case cases[] = {
      {LexKind::lxOperation, "SIN", "2 SIN"},
      {LexKind::lxVariable, "ALPHABETAXYZ", "1 ALPHABETA"},
      {LexKind::lxNumber, "3.14159265", "0 3.1415926"},
      {LexKind::lxNumber, ".", "0 ."},
      {LexKind::lxEnd, "X", "3 X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(exprlex::FormatLexTokenLine(exprlex::MakeLexToken(c.kind, c.text)), c.line);
  }
}

// Every token ReadFrom gives for `bytes`, up to and including the first with an empty Text.
std::vector<std::string> ReadAll(const std::string& bytes) {
  exprlex::MemorySource source{bytes};
  std::vector<std::string> read;
  LexToken token;
  do {
    exprlex::ReadFrom(source, token);
    // The bar keeps a leading blank or an empty text visible in the expected strings, as in "1| X"
    // and "0|".
    read.push_back(std::to_string(static_cast<int>(token.Kind)) + "|" + token.Text);
  } while (!token.Text.empty() && read.size() < 100);
  return read;
}

TEST(ReadFrom, ReadsTheLinesOfATokenFile) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> tokens;  // kind|Text
  };
  // At the end of the bytes the token is kind 0 with an empty text. A code alone on its line also
  // has an empty text but keeps its own kind, and does not borrow the text of the next line. A
  // code above 3, too long for an integer or not made of digits gives 3.
  const Case cases[] = {
      {"written lines", "2 SIN\r\n1 X\r\n", {"2|SIN", "1|X", "0|"}},
      {"an empty file", "", {"0|"}},
      {"empty lines and blanks are skipped", "\r\n\r\n   0 2\r\n\r\n2 +\r\n", {"0|2", "2|+", "0|"}},
      {"a code with no text ends the sequence", "2\r\n1 X\r\n", {"2|"}},
      {"a code and a blank, no text", "1 \r\n1 X\r\n", {"1|"}},
      {"nine characters at most", "1 ALPHABETAXYZ\r\n", {"1|ALPHABETA", "0|"}},
      {"only one blank is dropped", "1  X\r\n", {"1| X", "0|"}},
      {"a tab after the code is text", "1\tX\r\n", {"1|\tX", "0|"}},
      {"no line end at the end", "1 X", {"1|X", "0|"}},
      {"LF and CR alone end lines", "1 X\n2 +\r0 5", {"1|X", "2|+", "0|5", "0|"}},
      {"byte 26 ends the file",
       "1 X\r\n\x1A"
       "2 +\r\n",
       {"1|X", "0|"}},
      {"byte 26 ends a text",
       "1 XY\x1A"
       "Z\r\n",
       {"1|XY", "0|"}},
      {"code 3 is lxEnd", "3 X\r\n", {"3|X", "0|"}},
      {"leading zeros", "002 *\r\n", {"2|*", "0|"}},
      {"a code above 3", "7 X\r\n", {"3|X", "0|"}},
      {"a huge code", "123456789012345678901234567890 X\r\n", {"3|X", "0|"}},
      {"a code that is not whole", "2.0 X\r\nA Y\r\n-1 Z\r\n", {"3|X", "3|Y", "3|Z", "0|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAll(c.bytes), c.tokens);
  }
}

TEST(BufferedSource, ReadsAFileAsByteByByteReadingDoes) {
  // Lines of many lengths, some with blank runs, so that lines and line ends straddle the ends of
  // the file's read buffers; then a byte 26, which ends the tokens and is left in the file.
  std::string bytes;
  // The texts run from 1 to 13 characters, so some are longer than the nine that are kept and the
  // rest must be skipped. None is empty, so no token before the byte 26 can end the loop. After
  // each seventh line comes a line of blanks.
  for (int i = 0; i < 4000; ++i) {
    bytes += std::to_string(i % 4) + " " + std::string(static_cast<std::size_t>(1 + i % 13), 'A') +
             (i % 7 == 0 ? "\r\n  \r\n" : "\r\n");
  }
  bytes +=
      "\x1A"
      "1 X\r\n";
  testsupport::TempDir dir;
  const std::string path = dir.File("lexKif.txt");
  testsupport::WriteFileBytes(path, bytes);
  con::TextFile file(path);
  ASSERT_TRUE(file.OpenForReading());

  exprlex::MemorySource memory{bytes};
  std::size_t tokens = 0;
  {
    // The block ends the source before the file is read directly again, since a buffered source
    // may have read beyond the last token.
    exprlex::BufferedSource source(file);
    LexToken fromFile;
    LexToken fromMemory;
    // The same bytes are read from memory alongside. Because both texts are compared first,
    // testing one of them is enough to end the loop for both.
    do {
      exprlex::ReadFrom(source, fromFile);
      exprlex::ReadFrom(memory, fromMemory);
      ASSERT_EQ(fromFile.Kind, fromMemory.Kind) << "token " << tokens;
      ASSERT_EQ(fromFile.Text, fromMemory.Text) << "token " << tokens;
      ++tokens;
    } while (!fromMemory.Text.empty());
  }
  EXPECT_EQ(tokens, 4001u) << "every line, then the end at the byte 26";
  // The byte 26 itself is still unread, and the 1 after it follows, so nothing was lost from the
  // file.
  EXPECT_EQ(file.GetByte(), 26) << "the file goes on where the tokens ended";
  EXPECT_EQ(file.GetByte(), '1');
  ASSERT_TRUE(file.Close());
}

TEST(ReadFrom, GivesBackWhatWasWritten) {
  // No text here is longer than nine characters, the number being exactly nine, so writing cuts
  // nothing and the texts must come back unchanged. The accented letters check that bytes above
  // 127 pass through.
  const LexToken written[] = {
      exprlex::MakeLexToken(LexKind::lxOperation, "SQRT"),
      exprlex::MakeLexToken(LexKind::lxNumber, "3.1415926"),
      exprlex::MakeLexToken(LexKind::lxVariable, con::Cp852<"éá">),
  };
  std::string bytes;
  for (const LexToken& token : written) bytes += exprlex::FormatLexTokenLine(token) + "\r\n";
  exprlex::MemorySource source{bytes};
  for (const LexToken& token : written) {
    LexToken read;
    exprlex::ReadFrom(source, read);
    EXPECT_EQ(read.Kind, token.Kind);
    EXPECT_EQ(read.Text, token.Text);
  }
}

}  // namespace
