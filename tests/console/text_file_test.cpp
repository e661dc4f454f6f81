// Text files: opening, writing with CR LF, reading lines and bytes, failures with their reasons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

// Writes and reads small files through con::TextFile and checks the bytes on the disk through the
// temporary directory, not through the class under test. Each test gets a fixture of its own, and
// with it a newly started console without keys. A call that fails returns false and leaves its
// reason in LastError, but a failed read ends the program run instead. An open file can be moved
// into con::Input(), which from then on reads its lines and tokens from it, so the TextFile
// variable is not used afterwards.
class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override { con::StartInProcess(con::CodePage::cp852, ""); }

  testsupport::TempDir dir_;
};

TEST_F(TextFileTest, RewriteCreatesOrEmptiesAndLinesEndInCrLf) {
  dir_.Write("out.txt", "old contents\r\n");
  con::TextFile file(dir_.File("out.txt"));
  ASSERT_TRUE(file.CreateForWriting());
  EXPECT_TRUE(file.IsOpen());
  ASSERT_TRUE(file.Write("1 "));
  // A byte above 0x7F goes to the file as it is, without conversion from the code page.
  ASSERT_TRUE(file.WriteLine("\xfb"));
  ASSERT_TRUE(file.WriteLine());
  // Text may wait in a buffer until the file is closed, so the contents are read back only after
  // this.
  ASSERT_TRUE(file.Close());
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(dir_.Read("out.txt"), "1 \xfb\r\n\r\n");
}

TEST_F(TextFileTest, AppendWritesAtTheEndAndNeedsAnExistingFile) {
  dir_.Write("log.txt", "a\r\n");
  con::TextFile file(dir_.File("log.txt"));
  ASSERT_TRUE(file.OpenForAppending());
  ASSERT_TRUE(file.WriteLine("b"));
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(dir_.Read("log.txt"), "a\r\nb\r\n");

  con::TextFile missing(dir_.File("none.txt"));
  EXPECT_FALSE(missing.OpenForAppending());
  EXPECT_EQ(missing.LastError(), "No such file or directory");
  // The failed attempt must not leave an empty file behind.
  EXPECT_FALSE(fs::exists(dir_.File("none.txt")));
}

TEST_F(TextFileTest, ReadingLinesOfAFileTakesEveryKindOfLineEnd) {
  // The text has CR LF, a lone LF, a lone CR, an empty line and a last line without an end. CR LF
  // has to count as one end, or empty lines would appear between the others.
  dir_.Write("in.txt", "one\r\ntwo\nthree\rfour\r\n\r\nlast");
  con::TextFile file(dir_.File("in.txt"));
  ASSERT_TRUE(file.OpenForReading());
  con::Input().BindToFile(std::move(file));
  std::vector<std::string> lines;
  while (!con::Input().AtEnd()) lines.push_back(con::Input().ReadLine());
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "", "last"}));
  // Past the end a line is empty, just like the fifth one here, so AtEnd is what tells the two
  // apart.
  EXPECT_EQ(con::Input().ReadLine(), "");
}

TEST_F(TextFileTest, ReadingALineKeepsAtMostMaxBytesAndSkipsTheRest) {
  dir_.Write("in.txt", "abcdefgh\r\nnext\r\n");
  con::TextFile file(dir_.File("in.txt"));
  ASSERT_TRUE(file.OpenForReading());
  con::Input().BindToFile(std::move(file));
  // The cut line is used up to its end: "defgh" is dropped and does not turn up in the next read.
  EXPECT_EQ(con::Input().ReadLine(3), "abc");
  EXPECT_EQ(con::Input().ReadLine(), "next");
  EXPECT_TRUE(con::Input().AtEnd());
}

TEST_F(TextFileTest, AFailedReadIsARunTimeErrorNotTheEndOfTheFile) {
  // Reading /proc/self/mem at its start fails with EIO: nothing is mapped at address 0.
  ASSERT_EQ(symlink("/proc/self/mem", dir_.File("mem.txt").c_str()), 0);
  struct Case {
    const char* name;
    void (*read)(con::TextFile& file);
  };
  // AtEnd has to read ahead to answer, so it meets the same error and must not take it for the
  // end.
  const Case cases[] = {
      {"a byte", [](con::TextFile& file) { (void)file.PeekByte(); }},
      {"the end", [](con::TextFile& file) { (void)file.AtEnd(); }},
      {"a line through the input channel",
       [](con::TextFile& file) {
         con::Input().BindToFile(std::move(file));
         (void)con::Input().ReadLine();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new console, since the error recorded by the case before would satisfy the
    // last check by itself.
    con::StartInProcess(con::CodePage::cp852, "");
    con::TextFile file(dir_.File("mem.txt"));
    ASSERT_TRUE(file.OpenForReading());
    // Run gives back the exit code, 2 for a run-time error. The line after the read is reached
    // only if the read returned.
    EXPECT_EQ(con::Run([&] {
                c.read(file);
                ADD_FAILURE() << "the read went on";
              }),
              2);
    EXPECT_TRUE(con::RunTimeErrorRecorded());
  }
}

TEST_F(TextFileTest, BytesAreReadOneByOneUpToTheEnd) {
  dir_.Write("in.txt", "a\r\n");
  con::TextFile file(dir_.File("in.txt"));
  ASSERT_TRUE(file.OpenForReading());
  // Peeking does not use up the byte, so GetByte gives the same one again.
  EXPECT_EQ(file.PeekByte(), 'a');
  EXPECT_EQ(file.GetByte(), 'a');
  // Byte reads hand over CR and LF separately, unlike line reads, which swallow them.
  EXPECT_EQ(file.GetByte(), '\r');
  EXPECT_FALSE(file.AtEnd());
  EXPECT_EQ(file.GetByte(), '\n');
  EXPECT_TRUE(file.AtEnd());
  EXPECT_EQ(file.GetByte(), -1);
  ASSERT_TRUE(file.Close());
}

TEST_F(TextFileTest, AMovedFileKeepsItsPlaceAndTheFileMovedFromIsClosed) {
  dir_.Write("in.txt", "xy");
  con::TextFile file(dir_.File("in.txt"));
  ASSERT_TRUE(file.OpenForReading());
  EXPECT_EQ(file.GetByte(), 'x');
  con::TextFile moved(std::move(file));
  EXPECT_EQ(moved.GetByte(), 'y');
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Name(), "");
  // The file moved from answers as one at its end, not with a run-time error.
  EXPECT_EQ(file.GetByte(), -1);

  con::TextFile out(dir_.File("out.txt"));
  ASSERT_TRUE(out.CreateForWriting());
  ASSERT_TRUE(out.Write("kept"));
  out = std::move(moved);  // the file written so far is flushed and closed
  EXPECT_EQ(dir_.Read("out.txt"), "kept");
  EXPECT_EQ(out.Name(), dir_.File("in.txt"));
  // Both bytes were read before the move, so the new owner starts at the end of the file.
  EXPECT_TRUE(out.AtEnd());
}

TEST_F(TextFileTest, FailuresReportTheSystemsReason) {
  struct Case {
    const char* name;
    bool (*open)(con::TextFile&);
    std::string target;
    std::string reason;
  };
  // Linux lets a directory be opened for reading and fails only when it is read, so OpenForReading
  // has to find this out before it reports success.
  fs::create_directory(dir_.File("sub"));
  const Case cases[] = {
      {"reading a missing file", [](con::TextFile& f) { return f.OpenForReading(); }, "missing.txt",
       "No such file or directory"},
      {"reading a directory", [](con::TextFile& f) { return f.OpenForReading(); }, "sub",
       "Is a directory"},
      {"creating in a missing directory", [](con::TextFile& f) { return f.CreateForWriting(); },
       "nodir/x.txt", "No such file or directory"},
      {"erasing a missing file", [](con::TextFile& f) { return f.Delete(); }, "missing.txt",
       "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con::TextFile file(dir_.File(c.target));
    EXPECT_FALSE(c.open(file));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.LastError(), c.reason);
  }
}

TEST_F(TextFileTest, EraseDeletesAClosedFileOnly) {
  dir_.Write("gone.txt", "x");
  con::TextFile file(dir_.File("gone.txt"));
  ASSERT_TRUE(file.OpenForReading());
  // Deleting is refused while the file is open, and the file stays usable: the Close below still
  // succeeds.
  EXPECT_FALSE(file.Delete());
  EXPECT_TRUE(fs::exists(dir_.File("gone.txt")));
  ASSERT_TRUE(file.Close());
  EXPECT_TRUE(file.Delete());
  EXPECT_FALSE(fs::exists(dir_.File("gone.txt")));
}

TEST_F(TextFileTest, AFullDiskFailsAtTheLatestOnClose) {
  // The device can be opened, but whatever reaches it is refused for want of space.
  con::TextFile file("/dev/full");
  ASSERT_TRUE(file.CreateForWriting());
  bool written = true;
  // The loop offers 1000 lines of 102 bytes, CR LF included, and stops at the first failure. Early
  // lines may seem to succeed while they are only buffered.
  for (int i = 0; i < 1000 && written; ++i) written = file.WriteLine(std::string(100, 'z'));
  // Close is called only if all writes passed; it flushes what is left, so one of the two must
  // fail.
  EXPECT_FALSE(written && file.Close());
  EXPECT_EQ(file.LastError(), "No space left on device");
}

TEST_F(TextFileTest, WritingAFileOpenForReadingFails) {
  dir_.Write("in.txt", "x");
  con::TextFile file(dir_.File("in.txt"));
  ASSERT_TRUE(file.OpenForReading());
  EXPECT_FALSE(file.Write("y"));
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(dir_.Read("in.txt"), "x");
}

TEST_F(TextFileTest, SameFileComparesTheFilesNotTheNames) {
  dir_.Write("a.txt", "x");
  EXPECT_TRUE(con::SameFile(dir_.File("a.txt"), dir_.File("./a.txt")));
  dir_.Write("b.txt", "x");
  // Equal contents do not make two files the same, and a missing file is the same as none.
  EXPECT_FALSE(con::SameFile(dir_.File("a.txt"), dir_.File("b.txt")));
  EXPECT_FALSE(con::SameFile(dir_.File("a.txt"), dir_.File("missing.txt")));
}

TEST_F(TextFileTest, InputChannelBoundToAFileReadsLinesAndTokens) {
  dir_.Write("in.txt", "  \r\n 3.25 rest\r\nline two\r\n");
  con::TextFile file(dir_.File("in.txt"));
  ASSERT_TRUE(file.OpenForReading());
  con::Input().BindToFile(std::move(file));
  EXPECT_EQ(con::Input().binding(), con::Channel::Binding::bnFile);
  // The token is found past a line of blanks only. The rest of its line is dropped, as the
  // ReadLine that follows gives "line two" and not " rest".
  EXPECT_EQ(con::Input().ReadToken(30), "3.25");
  EXPECT_EQ(con::Input().ReadLine(), "line two");
  EXPECT_TRUE(con::Input().AtEnd());
  EXPECT_EQ(con::Input().ReadLine(), "");
  EXPECT_EQ(con::Input().ReadToken(30), "");
}

}  // namespace
