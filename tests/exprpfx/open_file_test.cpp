// The dialogue that opens the token file for reading, on an in-process console.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/console.h"
#include "exprlex/stage_shared.h"
#include "exprpfx/open_file.h"
#include "tests/support/files.h"
#include "tests/support/screen.h"
#include "tests/support/stage_support.h"

namespace {

using stagetest::kBadName;
using stagetest::kCannotOpen;
using stagetest::StartStage;
using testsupport::TrimmedRow;

// Runs the opening dialogue under con::Run with prepared keys, then checks the exit code and the
// screen rows. A failed attempt writes two rows and waits for a key; another key tries again, and
// Escape ends the program with code 1. A successful attempt writes no message and leaves the file
// ready for its first token.
TEST(OpenFileForReading, RetriesAMissingFileWithoutTouchingAnything) {
  testsupport::TempDir dir;
  const std::string path = dir.File("lexKif.txt");
  // The explicit length 2 keeps the leading zero byte, at which a plain literal would end.
  StartStage(std::string("\0\x48", 2) + "x\x1b");  // an extended key counts as one key
  EXPECT_EQ(con::Run([&] {
              con::TextFile file;
              exprpfx::OpenFileForReading(path, file);
            }),
            1);
  EXPECT_EQ(TrimmedRow(1), stagetest::kFileTitleRow);
  for (int row = 2; row <= 7; row += 2) {
    SCOPED_TRACE(row);
    EXPECT_EQ(TrimmedRow(row), kCannotOpen);
    EXPECT_EQ(TrimmedRow(row + 1), kBadName);
  }
  // Three keys allow three attempts, rows 2 to 7. Were the extended key read as two, a fourth
  // attempt would fill this row.
  EXPECT_EQ(TrimmedRow(8), "");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(OpenFileForReading, OpensAnExistingFileAtItsStart) {
  testsupport::TempDir dir;
  const std::string path = dir.File("lexKif.txt");
  testsupport::WriteFileBytes(path, "1 X\r\n");
  StartStage("");
  // Declared outside the lambda because the file lives only inside it, while the token is checked
  // after the run.
  exprlex::LexToken token;
  EXPECT_EQ(con::Run([&] {
              con::TextFile file;
              exprpfx::OpenFileForReading(path, file);
              exprlex::ReadFrom(file, token);
            }),
            0);
  EXPECT_EQ(token.Kind, exprlex::LexKind::lxVariable);
  EXPECT_EQ(token.Text, "X");
  EXPECT_EQ(TrimmedRow(2), "");
}

}  // namespace
