// Probing and opening without waiting: regular files, directories, and FIFOs with and without a
// process at their other end (the test holds that end itself).
#include "system/file_probe.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own directory with one regular file, one subdirectory and one FIFO that has
// neither reader nor writer until the test opens it.
class FileProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir_.File("file.txt")) << "x";
    fs::create_directory(dir_.File("dir"));
    // A fatal failure here keeps the test body from running without its FIFO.
    ASSERT_EQ(mkfifo(dir_.File("fifo").c_str(), 0600), 0);
  }

  testsupport::TempDir dir_;
};

// Reads the descriptor's status flags. If fcntl fails, its -1 has the O_NONBLOCK bit set, so a bad
// descriptor counts as not blocking.
bool IsBlocking(int fd) {
  return (fcntl(fd, F_GETFL) & O_NONBLOCK) == 0;
}

TEST_F(FileProbeTest, TellsMissingFromOpeningFromRefusedWithoutWaiting) {
  struct Case {
    const char* name;
    con::Presence presence;
  };
  // A missing parent directory counts as missing just like a missing file, while a directory
  // exists but is refused.
  const Case cases[] = {
      {"file.txt", con::Presence::psOpens},
      {"missing.txt", con::Presence::psMissing},
      {"missing-dir/file.txt", con::Presence::psMissing},
      {"dir", con::Presence::psRefused},
      {"fifo", con::Presence::psOpens},  // nobody writes to it: the probe does not wait
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(con::ProbeFile(dir_.File(c.name)), c.presence);
  }
}

TEST_F(FileProbeTest, AFifoThatNobodyServesDoesNotOpen) {
  std::string readAhead;
  // Cleared before each call, so that the ENXIO checked below cannot be left over from an earlier
  // one.
  errno = 0;
  EXPECT_EQ(con::OpenWithoutWaiting(dir_.File("fifo"), O_WRONLY), -1) << "no reader";
  EXPECT_EQ(errno, ENXIO);
  errno = 0;
  // A plain non-blocking open for reading succeeds on a FIFO without a writer, so this failure
  // shows that the function checks for one itself.
  EXPECT_EQ(con::OpenForReadingWithoutWaiting(dir_.File("fifo"), readAhead), -1) << "no writer";
  EXPECT_EQ(errno, ENXIO);
  EXPECT_EQ(readAhead, "");
}

TEST_F(FileProbeTest, AFifoWithAProcessAtTheOtherEndOpensAndBlocksAgain) {
  // O_RDWR never waits and makes the test both a reader and a writer of the FIFO.
  const int otherEnd = open(dir_.File("fifo").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(otherEnd, 0);

  // The descriptor must come back in blocking mode, so that later writes wait for room instead of
  // failing with EAGAIN.
  const int writer = con::OpenWithoutWaiting(dir_.File("fifo"), O_WRONLY);
  ASSERT_GE(writer, 0);
  EXPECT_TRUE(IsBlocking(writer));
  ASSERT_EQ(write(writer, "1 X\r\n", 5), 5);
  // The five bytes stay in the FIFO after this close, because otherEnd still holds it open.
  close(writer);

  std::string readAhead;
  const int reader = con::OpenForReadingWithoutWaiting(dir_.File("fifo"), readAhead);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(IsBlocking(reader));
  EXPECT_EQ(readAhead, "1 X\r\n") << "what the check read is handed over, not lost";

  // The first reader has already taken the five bytes, so the FIFO is now empty; clearing the
  // string shows that nothing is handed over a second time.
  readAhead.clear();
  const int second = con::OpenForReadingWithoutWaiting(dir_.File("fifo"), readAhead);
  EXPECT_GE(second, 0) << "an empty FIFO with a writer opens too";
  EXPECT_EQ(readAhead, "");
  close(second);
  close(reader);
  close(otherEnd);
}

// O_CREAT and O_TRUNC must pass through to the open, and a regular file's content stays in the
// file, so nothing is read ahead.
TEST_F(FileProbeTest, RegularFilesOpenAsUsual) {
  const int fd = con::OpenWithoutWaiting(dir_.File("new.txt"), O_WRONLY | O_CREAT | O_TRUNC);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(IsBlocking(fd));
  close(fd);
  EXPECT_TRUE(fs::is_regular_file(dir_.File("new.txt")));
  std::string readAhead;
  const int reader = con::OpenForReadingWithoutWaiting(dir_.File("file.txt"), readAhead);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(readAhead, "") << "a regular file is read from its descriptor only";
  close(reader);
}

}  // namespace
