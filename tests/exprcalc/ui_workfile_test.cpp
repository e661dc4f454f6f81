// Writing a work file: whole or not at all, the old file kept on every failure, and the
// calculator's message whichever step of the writing fails.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "exprcalc/frame.h"
#include "exprcalc/tabulate.h"
#include "tests/exprcalc/ui_support.h"
#include "tests/system/safe_write_faults.h"
#include "workfile/writer.h"

namespace calc {
namespace {

using testsupport::DirectoryNames;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

class WorkFile : public uitest::InTempDir {};

WorkFileText TextOf(const std::vector<std::string>& lines) {
  WorkFileText text;
  for (const std::string& line : lines) text.AppendLine(line);
  return text;
}

TEST_F(WorkFile, WritesTheLinesWithCrLfAndTheUsualMode) {
  const mode_t oldMask = ::umask(022);
  const std::vector<std::string> lines = {"2", " 1.0000000000E+00", ""};
  const bool ok = WriteWorkFile("munka1.tmp", TextOf(lines));
  ::umask(oldMask);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ReadFileBytes("munka1.tmp"), "2\r\n 1.0000000000E+00\r\n\r\n");
  struct stat info {};
  ASSERT_EQ(::stat("munka1.tmp", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  EXPECT_EQ(DirectoryNames("."), std::vector<std::string>{"munka1.tmp"});
}

TEST_F(WorkFile, AFailureLeavesTheOldFileAndNoTemporaryFile) {
  const std::vector<std::string> lines = {"5", "new"};
  struct Case {
    const char* name;
    std::string path;
    std::vector<std::string> names;  // what the directory holds afterwards
  };
  // A directory in place of the file: nothing can replace it.
  std::filesystem::create_directory("munka2.tmp");
  WriteFileBytes("munka2.tmp/inside", "x");
  // A path into a directory that does not exist: the temporary file cannot be created.
  const Case cases[] = {
      {"renaming over a directory", "munka2.tmp", {"munka1.tmp", "munka2.tmp"}},
      {"creating in a missing directory", "missing/munka1.tmp", {"munka1.tmp", "munka2.tmp"}},
  };
  WriteFileBytes("munka1.tmp", "old\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(WriteWorkFile(c.path, TextOf(lines)));
    EXPECT_EQ(DirectoryNames("."), c.names);
    EXPECT_EQ(ReadFileBytes("munka1.tmp"), "old\r\n");
    EXPECT_TRUE(std::filesystem::exists("munka2.tmp/inside"));
  }
}

TEST_F(WorkFile, AWriteThatFailsHalfwayLeavesTheOldFile) {
  // A file size limit makes the write fail as a full disk would (EFBIG instead of ENOSPC).
  WriteFileBytes("munka1.tmp", "old\r\n");
  const std::vector<std::string> lines(100, " 1.0000000000E+00");
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 512;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool ok = WriteWorkFile("munka1.tmp", TextOf(lines));
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ReadFileBytes("munka1.tmp"), "old\r\n");
  EXPECT_EQ(DirectoryNames("."), std::vector<std::string>{"munka1.tmp"});
}

// Tabulates X at two points into munka1.tmp; true when the screen says the file cannot be written.
bool TabulateShowingNotWritable() {
  con::StartInProcess(con::CodePage::cp437, "0\r1\r2\r");
  DrawFrame(FrameTitle::Text());
  TabulateInterval(uitest::FormulaOf("X"));
  const std::vector<std::string> rows = uitest::InnerRows();
  return std::find(rows.begin(), rows.end(), "A munka1.tmp file nem írható!") != rows.end();
}

TEST_F(WorkFile, EveryFailingStepOfTheWritingShowsTheMessage) {
  // A clean pass gives the calls the writing makes and the new file.
  WriteFileBytes("munka1.tmp", "old\r\n");
  std::vector<std::string> calls;
  {
    const safewritetest::ShimmedCalls shims;
    EXPECT_FALSE(TabulateShowingNotWritable());
    calls = shims.Trace();
  }
  const std::string written = ReadFileBytes("munka1.tmp");
  ASSERT_NE(written, "old\r\n");
  const auto renamed = std::find(calls.begin(), calls.end(), "renameat");
  ASSERT_NE(renamed, calls.end());

  // Each call failed in turn: the message, and the old file up to the rename, the new one after.
  for (std::size_t failAt = 0; failAt < calls.size(); ++failAt) {
    for (const int error : {EIO, ENOSPC}) {
      SCOPED_TRACE(calls[failAt] + " failing with " + std::strerror(error));
      WriteFileBytes("munka1.tmp", "old\r\n");
      safewritetest::Injection injection;
      injection.failAt = static_cast<int>(failAt);
      injection.error = error;
      const safewritetest::ShimmedCalls shims(injection);
      EXPECT_TRUE(TabulateShowingNotWritable());
      const bool placed = calls.begin() + failAt > renamed;
      EXPECT_EQ(ReadFileBytes("munka1.tmp"), placed ? written : "old\r\n");
      EXPECT_EQ(DirectoryNames("."), std::vector<std::string>{"munka1.tmp"});
    }
  }
}

}  // namespace
}  // namespace calc
