// 10,000 random key bytes through the key decoder and the line editor of an in-process console.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/console.h"
#include "console/testing.h"

namespace {

TEST(RandomKeys, TenThousandBytesThroughTheDecoderAndTheLineEditor) {
  // The fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 rng(20261222);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string keys;
  for (int i = 0; i < 10000; ++i) {
    int b = byte(rng);
    if (b == 3) b = 'c';  // no early break: the whole stream is used
    keys += static_cast<char>(b);
  }
  con::StartInProcess(con::CodePage::cp852, keys);
  int lines = 0, keysRead = 0;
  const int code = con::Run([&] {
    // The window is 21 columns by 8 rows, the bounds the cursor is held to below.
    con::SetWindow(60, 18, 80, 25);
    for (;;) {
      const std::string line = con::Input().ReadLine();
      ++lines;
      // A failed ASSERT here leaves only the lambda.
      ASSERT_LE(line.size(), con::kLineEditorMax);
      for (char c : line) ASSERT_GE(static_cast<unsigned char>(c), 32);
      ASSERT_GE(con::CursorColumn(), 1);
      ASSERT_LE(con::CursorColumn(), 21);
      ASSERT_GE(con::CursorRow(), 1);
      ASSERT_LE(con::CursorRow(), 8);
      // An extended key is two codes, so its scan code is read too and does not end up in the next
      // line.
      if (con::ReadKeyCode() == 0) con::ReadKeyCode();
      ++keysRead;
    }
  });
  EXPECT_EQ(code, con::kBreakExitCode);
  EXPECT_GT(lines, 10) << "the stream holds many line ends";
  EXPECT_GT(keysRead, 10);
  // Rows above the window must still be blank: scrolling and wrapping stayed inside it.
  for (int row = 1; row < 18; ++row) EXPECT_EQ(con::RowText(row), std::string(80, ' '));
}

}  // namespace
