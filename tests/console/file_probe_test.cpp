// Probing and opening without waiting: regular files, directories, and FIFOs with and without a
// process at their other end (the test holds that end itself).
#include "console/file_probe.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh directory holding a one-byte file, a subdirectory and a FIFO with no
// process at either end, and removes it all afterwards.
class FileProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() replaces the X's in place, so the pattern is a writable array and is copied to
    // dir_ only after the call.
    char pattern[] = "/tmp/console_probe_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The temporary stream closes at the end of the statement, so the byte is in the file before a
    // test opens it.
    std::ofstream(PathOf("file.txt")) << "x";
    fs::create_directory(PathOf("dir"));
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
};

// Opening without waiting takes O_NONBLOCK, but a caller expects ordinary blocking reads and
// writes, so the flag must be gone from the descriptor handed back.
bool IsBlocking(int fd) {
  return (fcntl(fd, F_GETFL) & O_NONBLOCK) == 0;
}

TEST_F(FileProbeTest, TellsMissingFromOpeningFromRefusedWithoutWaiting) {
  struct Case {
    const char* name;
    con::Presence presence;
  };
  const Case cases[] = {
      {"file.txt", con::Presence::psOpens},
      {"missing.txt", con::Presence::psMissing},
      {"missing-dir/file.txt", con::Presence::psMissing},
      {"dir", con::Presence::psRefused},
      {"fifo", con::Presence::psOpens},  // nobody writes to it: the probe does not wait
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(con::ProbeFile(PathOf(c.name)), c.presence);
  }
}

TEST_F(FileProbeTest, AFifoThatNobodyServesDoesNotOpen) {
  std::string readAhead;
  // Cleared so that the ENXIO checked below can only come from this call.
  errno = 0;
  EXPECT_EQ(con::OpenWithoutWaiting(PathOf("fifo"), O_WRONLY), -1) << "no reader";
  EXPECT_EQ(errno, ENXIO);
  errno = 0;
  // A plain non-blocking open for reading succeeds on a FIFO without a writer, so this ENXIO comes
  // from the function's own check for one.
  EXPECT_EQ(con::OpenForReadingWithoutWaiting(PathOf("fifo"), readAhead), -1) << "no writer";
  EXPECT_EQ(errno, ENXIO);
  EXPECT_EQ(readAhead, "");
}

TEST_F(FileProbeTest, AFifoWithAProcessAtTheOtherEndOpensAndBlocksAgain) {
  // O_RDWR never waits and makes the test both a reader and a writer of the FIFO.
  const int otherEnd = open(PathOf("fifo").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(otherEnd, 0);

  const int writer = con::OpenWithoutWaiting(PathOf("fifo"), O_WRONLY);
  ASSERT_GE(writer, 0);
  EXPECT_TRUE(IsBlocking(writer));
  // The five bytes stay in the FIFO after the writer closes, because otherEnd still holds it open.
  ASSERT_EQ(write(writer, "1 X\r\n", 5), 5);
  close(writer);

  std::string readAhead;
  const int reader = con::OpenForReadingWithoutWaiting(PathOf("fifo"), readAhead);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(IsBlocking(reader));
  // These bytes have already left the FIFO, so a caller must use readAhead before it reads from
  // the descriptor.
  EXPECT_EQ(readAhead, "1 X\r\n") << "what the check read is handed over, not lost";

  // Emptied so that the check below shows only what the second open read; the FIFO has no bytes
  // left, and otherEnd still counts as its writer.
  readAhead.clear();
  const int second = con::OpenForReadingWithoutWaiting(PathOf("fifo"), readAhead);
  EXPECT_GE(second, 0) << "an empty FIFO with a writer opens too";
  EXPECT_EQ(readAhead, "");
  close(second);
  close(reader);
  close(otherEnd);
}

TEST_F(FileProbeTest, RegularFilesOpenAsUsual) {
  const int fd = con::OpenWithoutWaiting(PathOf("new.txt"), O_WRONLY | O_CREAT | O_TRUNC);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(IsBlocking(fd));
  close(fd);
  EXPECT_TRUE(fs::is_regular_file(PathOf("new.txt")));
  std::string readAhead;
  const int reader = con::OpenForReadingWithoutWaiting(PathOf("file.txt"), readAhead);
  ASSERT_GE(reader, 0);
  // The file holds "x", so an empty readAhead shows that the open consumed nothing from it.
  EXPECT_EQ(readAhead, "") << "a regular file is read from its descriptor only";
  close(reader);
}

}  // namespace
