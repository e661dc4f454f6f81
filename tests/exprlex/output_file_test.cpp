// Writing a token file: a regular file is replaced only by a complete new one; a device or a FIFO
// is written in place.
#include "exprlex/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "exprlex/dialogue.h"
#include "exprlex/lex_token.h"
#include "tests/support/files.h"
#include "tests/support/stage_support.h"

namespace {

namespace fs = std::filesystem;

// Drives OutputFile against real paths in temporary directories and compares the bytes on disk
// with what was written. Three things are checked: when new contents appear under the file's name,
// whether lines survive the buffer whole, and which paths Open refuses. A regular file changes at
// Close, while a device or FIFO receives its bytes directly. The interrupted runs go through
// con::Run and the overwrite dialogue; the other tests call Open, WriteLine and Close themselves,
// in that order.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  return names;
}

// Each ending leaves the lambda before any Close, so the new text must never take the old file's
// place. The lambdas without captures convert to plain function pointers, which lets the table
// hold them.
TEST(CreateOutputFile, AnExistingFileKeepsItsContentsUntilTheNewOneIsComplete) {
  struct Case {
    const char* name;
    void (*end)();
  };
  const Case cases[] = {
      {"a run-time error", [] { con::RunTimeError("reading in.txt", "Input/output error"); }},
      {"a keyboard break at a later key wait", [] { (void)con::ReadKeyCode(); }},
      {"the end of the program", [] { con::EndProgram(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string path = dir.File("lexKif.txt");
    testsupport::WriteFileBytes(path, "old\r\n");
    // The overwrite warning uses up this one key, so the ReadKeyCode of the second case finds no
    // key left and ends the run there.
    stagetest::StartStage("k");  // the key of the overwrite warning
    (void)con::Run([&] {
      exprlex::OutputFile file;
      exprlex::CreateOutputFile(path, file);
      // Each line is "1 X" with CR LF, 5 bytes, so 25000 bytes are written in all.
      for (int i = 0; i < 5000; ++i) {  // more than a buffer holds: some of it is written
        exprlex::WriteLexToken(file, exprlex::MakeLexToken(exprlex::LexKind::lxVariable, "X"));
      }
      c.end();
    });
    EXPECT_EQ(testsupport::ReadFileBytes(path), "old\r\n");
    // Comparing the whole listing also catches a partly written file left under another name. With
    // one expected entry, the unspecified order of directory_iterator does not matter.
    EXPECT_EQ(Names(fs::path(path).parent_path()), std::vector<std::string>{"lexKif.txt"})
        << "no new file is left beside it";
  }
}

TEST(OutputFile, ReplacesARegularFileOnlyAtTheClose) {
  testsupport::TempDir dir;
  const std::string path = dir.File("pfKif.txt");
  testsupport::WriteFileBytes(path, "old\r\n");
  exprlex::OutputFile file;
  ASSERT_TRUE(file.Open(path));
  ASSERT_TRUE(file.WriteLine("1 X"));
  // The line was accepted, yet a reader of the path still sees the old text until Close succeeds.
  EXPECT_EQ(testsupport::ReadFileBytes(path), "old\r\n");
  ASSERT_TRUE(file.Close()) << file.LastError();
  EXPECT_EQ(testsupport::ReadFileBytes(path), "1 X\r\n");
  EXPECT_FALSE(file.IsOpen());
}

TEST(OutputFile, WritesEveryLineWhateverItsPlaceInTheBuffer) {
  // Lines of every length from 0 to 40, so that they end at every place of the buffer, one
  // longer than the whole buffer, and token lines whose Text is cut or is not.
  testsupport::TempDir dir;
  const std::string path = dir.File("pfKif.txt");
  exprlex::OutputFile file;
  ASSERT_TRUE(file.Open(path));
  std::string expected;
  // A failed ASSERT_TRUE returns from this lambda alone, before the line is added to expected.
  const auto write = [&](const std::string& line) {
    ASSERT_TRUE(file.WriteLine(line));
    expected += line + "\r\n";
  };
  // Length repeats after 41 lines and letter after 26, so the same pair returns only after 1066
  // lines; a lost or swapped line therefore shows in the comparison.
  for (int i = 0; i < 3000; ++i)
    write(std::string(static_cast<std::size_t>(i % 41), static_cast<char>('a' + i % 26)));
  write(std::string(20000, 'L'));
  write("2 +");
  // Built directly rather than through MakeLexToken, so the 14-character Text reaches the writer
  // uncut. FormatLexTokenLine gives the expected line.
  exprlex::LexToken longText{exprlex::LexKind::lxVariable, "ALPHABETAGAMMA"};
  exprlex::WriteLexToken(file, longText);
  expected += exprlex::FormatLexTokenLine(longText) + "\r\n";
  for (const char* text : {"", "X", "ALPHABETA"}) {
    const exprlex::LexToken token = exprlex::MakeLexToken(exprlex::LexKind::lxNumber, text);
    exprlex::WriteLexToken(file, token);
    expected += exprlex::FormatLexTokenLine(token) + "\r\n";
  }
  ASSERT_TRUE(file.Close()) << file.LastError();
  EXPECT_EQ(testsupport::ReadFileBytes(path), expected);
}

TEST(OutputFile, WritesADeviceOrAFifoInPlace) {
  testsupport::TempDir dir;
  const std::string device = dir.File("null");
  ASSERT_EQ(symlink("/dev/null", device.c_str()), 0);
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Holding this end open gives the FIFO a reader, without which opening it for writing would
  // fail, and keeps the bytes after file is closed. O_NONBLOCK stops the later read from hanging
  // if nothing was written.
  const int otherEnd = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);  // reads the FIFO
  ASSERT_GE(otherEnd, 0);

  for (const std::string& path : {device, fifo}) {
    SCOPED_TRACE(path);
    exprlex::OutputFile file;
    ASSERT_TRUE(file.Open(path)) << file.LastError();
    ASSERT_TRUE(file.WriteLine("2 +"));
    ASSERT_TRUE(file.Close()) << file.LastError();
  }
  EXPECT_TRUE(fs::is_symlink(device)) << "the link to the device is not replaced";
  EXPECT_TRUE(fs::is_fifo(fifo));
  char bytes[16] = {};
  // "2 +" and CR LF make 5 bytes; the zeroed array of 16 then ends the string for the next
  // comparison.
  EXPECT_EQ(read(otherEnd, bytes, sizeof bytes), 5);
  EXPECT_EQ(std::string(bytes), "2 +\r\n");
  close(otherEnd);
}

// A refused Open must leave the object closed, with the system's bare error text and no path in
// it.
TEST(OutputFile, RefusesWhatCannotBeWritten) {
  testsupport::TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {fifo, "No such device or address"},  // nobody reads it
      {dir.File("."), "Is a directory"},
      {dir.File("missing-dir/lexKif.txt"), "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    exprlex::OutputFile file;
    EXPECT_FALSE(file.Open(c.path));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.LastError(), c.reason);
  }
  // The refusal must not have replaced the FIFO with a regular file.
  EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
