// exprcalc's batch writes of the work files and of --output, interrupted at each step of their
// commit (SIGTERM through strace), killed between the link and the rename (SIGKILL), and given a
// symbolic link: no temporary name stays, and a link to nothing is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/headless.h"
#include "harness/system_calls.h"

namespace {

namespace fs = std::filesystem;

// Waits until the coarse clock, which stamps files' change times, has passed the change time of
// `path`: a run started after that takes the file for a leftover of an earlier run.
void WaitPastChangeTime(const std::string& path) {
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
  for (int tries = 0; tries < 1000; ++tries) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (now.tv_sec > info.st_ctim.tv_sec ||
        (now.tv_sec == info.st_ctim.tv_sec && now.tv_nsec > info.st_ctim.tv_nsec)) {
      return;
    }
    const timespec pause{0, 1000000};
    nanosleep(&pause, nullptr);
  }
  FAIL() << "the clock did not pass the change time of " << path;
}

struct WriteCase {
  const char* name;
  std::vector<std::string> args;
  std::string file;  // the file the run replaces
};

const WriteCase kWrites[] = {
    {"munka1.tmp", {"-e", "x", "--interval", "0", "1", "5"}, "munka1.tmp"},
    {"munka2.tmp", {"-e", "x*y", "--grid", "0", "1", "2", "0", "1", "3"}, "munka2.tmp"},
    {"--output", {"-e", "x", "--interval", "0", "1", "5", "--output", "out.txt"}, "out.txt"},
};

// The bytes an undisturbed run writes.
std::string WrittenBytes(const WriteCase& c) {
  const e2e::TempDir dir;
  const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, "", c.args, dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return dir.Read(c.file);
}

// SIGTERM as the run enters each step of the commit: at the file's sync the run ends with the old
// file; from the link on the signal waits until the new file is in place. Either way the file is
// whole and no other name is left.
TEST(ExprcalcCommit, ATerminatingSignalAtAnyStepOfTheCommitLeavesNoTemporaryName) {
  if (e2e::StracePath().empty()) GTEST_SKIP() << "strace is not installed";
  for (const WriteCase& c : kWrites) {
    SCOPED_TRACE(c.name);
    const std::string expected = WrittenBytes(c);
    const e2e::TempDir dir;
    const bool listed = e2e::SignalEachCommitStep(
        EXPRCALC_BIN, c.args, dir.path(), "SIGTERM", [&] { dir.Write(c.file, "old\r\n"); },
        [&](std::size_t step, const e2e::HeadlessRun& run) {
          EXPECT_EQ(run.exitCode, 128 + 15) << run.err;
          EXPECT_EQ(dir.Names(), std::vector<std::string>{c.file});
          EXPECT_EQ(dir.Read(c.file), step == 0 ? "old\r\n" : expected);
        });
    if (!listed) GTEST_SKIP() << "strace cannot trace here";
  }
}

// SIGKILL cannot wait: killed as it renames, the run leaves its temporary name, in the documented
// pattern; the next run that writes the file removes it.
TEST(ExprcalcCommit, TheNextRunRemovesTheTemporaryNameOfAKilledOne) {
  if (e2e::StracePath().empty()) GTEST_SKIP() << "strace is not installed";
  for (const WriteCase& c : kWrites) {
    SCOPED_TRACE(c.name);
    const e2e::TempDir dir;
    dir.Write(c.file, "old\r\n");
    const e2e::HeadlessRun killed =
        e2e::RunWithSignalAt(EXPRCALC_BIN, c.args, dir.path(), {"renameat", 1}, "SIGKILL");
    if (killed.exitCode == 1) GTEST_SKIP() << "strace cannot trace here";
    ASSERT_EQ(killed.exitCode, 128 + 9) << killed.err;
    const std::vector<std::string> left = dir.Names();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], c.file);
    const std::string mark = c.file + ".pending-";
    EXPECT_EQ(left[1].size(), mark.size() + 16) << left[1];
    EXPECT_EQ(left[1].rfind(mark, 0), 0u) << left[1];
    EXPECT_EQ(left[1].find_first_not_of("0123456789abcdef", mark.size()), std::string::npos);
    EXPECT_EQ(dir.Read(c.file), "old\r\n");

    // The next run starts after the killed one, by the clock of the files' change times.
    WaitPastChangeTime(dir.File(left[1]));
    const e2e::HeadlessRun next = e2e::RunHeadless(EXPRCALC_BIN, "", c.args, dir.path());
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{c.file});
    EXPECT_EQ(dir.Read(c.file), WrittenBytes(c));
  }
}

// --output follows a live link (the link stays, its target gets the bytes) and refuses one to
// nothing, making no file.
TEST(ExprcalcCommit, OutputFollowsALiveLinkAndRefusesADanglingOne) {
  const WriteCase& output = kWrites[2];
  const e2e::TempDir dir;
  fs::create_symlink("target.txt", dir.File("out.txt"));
  e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, "", output.args, dir.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "exprcalc: cannot write out.txt: a dangling symbolic link\n");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.txt"});
  EXPECT_TRUE(fs::is_symlink(dir.File("out.txt")));

  dir.Write("target.txt", "old\r\n");
  run = e2e::RunHeadless(EXPRCALC_BIN, "", output.args, dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(dir.File("out.txt")));
  EXPECT_EQ(dir.Read("target.txt"), WrittenBytes(output));
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"out.txt", "target.txt"}));
}

}  // namespace
