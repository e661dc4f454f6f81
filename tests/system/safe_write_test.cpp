// The safe writing of whole files: the old file's mode and owner kept, files the user may not write
// left alone, no name on the disk while the file is written, every failing system call leaving the
// old file (or, after the rename, the new one) and reporting why.
#include "system/safe_write.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "tests/support/files.h"
#include "tests/system/safe_write_faults.h"

namespace {

namespace fs = std::filesystem;
using safewritetest::Injection;
using safewritetest::ShimmedCalls;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

class SafeWrite : public ::testing::Test {
 protected:
  void Put(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
    dir_.Write(name, bytes);
    ASSERT_EQ(::chmod(dir_.File(name).c_str(), mode), 0);
  }
  struct stat StatusOf(const std::string& name) const {
    struct stat info {};
    EXPECT_EQ(::stat(dir_.File(name).c_str(), &info), 0) << name;
    return info;
  }

  testsupport::TempDir dir_;
};

// Runs `body` in a child that has dropped to the unprivileged user 65534 and returns what the body
// returned (empty when the child could not switch or did not finish).
std::string AsUnprivileged(const std::function<std::string()>& body) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string result = "could not switch the user";
    if (::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0) {
      result = body();
    }
    (void)con::WriteAll(pipeEnds[1], result);
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string result;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return result;
}

// "ok", or "failed: " and the reason.
std::string WriteReporting(const std::string& path, const std::string& bytes) {
  std::string reason;
  return con::WriteFileSafely(path, bytes, &reason) ? "ok" : "failed: " + reason;
}

TEST_F(SafeWrite, ANewFileGetsTheCreationModeOfTheUmask) {
  struct Case {
    mode_t umask;
    mode_t mode;
  };
  for (const Case c : {Case{022, 0644}, Case{027, 0640}, Case{0, 0666}}) {
    SCOPED_TRACE(c.umask);
    fs::remove(dir_.File("new.txt"));
    const mode_t old = ::umask(c.umask);
    const std::string result = WriteReporting(dir_.File("new.txt"), "abc");
    ::umask(old);
    EXPECT_EQ(result, "ok");
    EXPECT_EQ(dir_.Read("new.txt"), "abc");
    EXPECT_EQ(StatusOf("new.txt").st_mode & 07777, c.mode);
  }
}

TEST_F(SafeWrite, AReplacedFileKeepsItsModeWhateverTheUmask) {
  const mode_t old = ::umask(022);
  for (const mode_t mode : {0600, 0640, 0664, 0606, 0666, 0200}) {
    SCOPED_TRACE(mode);
    Put("munka1.tmp", "old\r\n", mode);
    EXPECT_EQ(WriteReporting(dir_.File("munka1.tmp"), "new\r\n"), "ok");
    EXPECT_EQ(dir_.Read("munka1.tmp"), "new\r\n");
    EXPECT_EQ(StatusOf("munka1.tmp").st_mode & 07777, mode);
  }
  ::umask(old);
}

TEST_F(SafeWrite, RootKeepsTheOwnerAndGroupOfAReplacedFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
  Put("munka1.tmp", "old\r\n", 0640);
  ASSERT_EQ(::chown(dir_.File("munka1.tmp").c_str(), kNobody, kNoGroup), 0);
  EXPECT_EQ(WriteReporting(dir_.File("munka1.tmp"), "new\r\n"), "ok");
  EXPECT_EQ(dir_.Read("munka1.tmp"), "new\r\n");
  const struct stat info = StatusOf("munka1.tmp");
  EXPECT_EQ(info.st_uid, kNobody);
  EXPECT_EQ(info.st_gid, kNoGroup);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(SafeWrite, RootDoesNotReplaceAFileThatNoOneMayWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "overriding permissions needs root";
  Put("munka1.tmp", "old\r\n", 0444);
  EXPECT_EQ(WriteReporting(dir_.File("munka1.tmp"), "new\r\n"), "failed: Permission denied");
  EXPECT_EQ(dir_.Read("munka1.tmp"), "old\r\n");
  EXPECT_EQ(StatusOf("munka1.tmp").st_mode & 07777, 0444u);
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"munka1.tmp"});
}

TEST_F(SafeWrite, AnUnprivilegedUserReplacesOnlyFilesItMayWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "switching to another user needs root";
  // The directory is writable by everyone, so only the file's own permissions stand in the way.
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
  struct Case {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    const char* result;
    gid_t groupAfter;  // when replaced: the owner is the user, the group this one
  };
  const Case cases[] = {
      {"a file of another user", 0, 0, 0644, "failed: Permission denied", 0},
      {"an own file with no write bit", kNobody, kNoGroup, 0444, "failed: Permission denied", 0},
      {"an own file of mode 0600", kNobody, kNoGroup, 0600, "ok", kNoGroup},
      {"an own file in a group the user is not in", kNobody, 0, 0664, "ok", kNoGroup},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("munka1.tmp", "old\r\n", c.mode);
    ASSERT_EQ(::chown(dir_.File("munka1.tmp").c_str(), c.owner, c.group), 0);
    const std::string path = dir_.File("munka1.tmp");
    EXPECT_EQ(AsUnprivileged([&] { return WriteReporting(path, "new\r\n"); }), c.result);
    const struct stat info = StatusOf("munka1.tmp");
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(dir_.Names(), std::vector<std::string>{"munka1.tmp"});
    if (std::string(c.result) == "ok") {
      EXPECT_EQ(dir_.Read("munka1.tmp"), "new\r\n");
      EXPECT_EQ(info.st_uid, kNobody);
      EXPECT_EQ(info.st_gid, c.groupAfter);
    } else {
      EXPECT_EQ(dir_.Read("munka1.tmp"), "old\r\n");
      EXPECT_EQ(info.st_uid, c.owner);
    }
  }
}

TEST_F(SafeWrite, ALinkIsFollowedAndADirectoryRefused) {
  Put("target.txt", "old", 0600);
  fs::create_symlink("target.txt", dir_.File("link.txt"));
  EXPECT_EQ(WriteReporting(dir_.File("link.txt"), "new"), "ok");
  EXPECT_TRUE(fs::is_symlink(dir_.File("link.txt")));
  EXPECT_EQ(dir_.Read("target.txt"), "new");
  EXPECT_EQ(StatusOf("target.txt").st_mode & 07777, 0600u);

  fs::create_directory(dir_.File("munka1.tmp"));
  EXPECT_EQ(WriteReporting(dir_.File("munka1.tmp"), "new"), "failed: Is a directory");
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"link.txt", "munka1.tmp", "target.txt"}));
}

TEST_F(SafeWrite, AFifoIsWrittenInPlaceAndOneWithoutReaderFailsAtOnce) {
  ASSERT_EQ(::mkfifo(dir_.File("fifo").c_str(), 0644), 0);
  EXPECT_EQ(WriteReporting(dir_.File("fifo"), "abc"), "failed: No such device or address");
  const int reader = ::open(dir_.File("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(WriteReporting(dir_.File("fifo"), "abc"), "ok");
  char bytes[8] = {};
  EXPECT_EQ(::read(reader, bytes, sizeof bytes), 3);
  EXPECT_STREQ(bytes, "abc");
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(dir_.File("fifo")));
}

TEST_F(SafeWrite, TheNewFileHasNoNameUntilItIsInPlace) {
  Put("munka1.tmp", "old\r\n");
  con::PendingFile file;
  ASSERT_TRUE(file.Open(dir_.File("munka1.tmp"))) << file.LastError();
  ASSERT_TRUE(con::WriteAll(file.Descriptor(), "new\r\n"));
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"munka1.tmp"});
  EXPECT_EQ(dir_.Read("munka1.tmp"), "old\r\n");
  ASSERT_TRUE(file.Commit()) << file.LastError();
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"munka1.tmp"});
  EXPECT_EQ(dir_.Read("munka1.tmp"), "new\r\n");
}

// A process that ends while it writes (killed outright, or by a signal whose handler removes the
// pending names) leaves the old file and nothing else; a signal that comes in the commit is
// handled once the new file is in place.
TEST_F(SafeWrite, AProcessEndedWhileWritingLeavesOnlyTheOldFile) {
  struct Case {
    const char* name;
    bool noUnnamedFiles;
    const char* signalAt;
    int signal;
    bool handler;  // a handler that removes the pending names, then ends the process
    const char* left;
  };
  const Case cases[] = {
      {"killed while writing an unnamed file", false, "write", SIGKILL, false, "old\r\n"},
      {"killed before its sync", false, "fsync", SIGKILL, false, "old\r\n"},
      {"terminated between the link and the rename", false, "renameat", SIGTERM, true, "new\r\n"},
      {"terminated while writing a named file", true, "write", SIGTERM, true, "old\r\n"},
      {"terminated before closing a named file", true, "close", SIGTERM, true, "new\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("munka1.tmp", "old\r\n");
    const pid_t child = ::fork();
    if (child == 0) {
      if (c.handler) {
        struct sigaction action {};
        action.sa_handler = [](int) {
          con::RemovePendingFileNames();
          ::_exit(3);
        };
        ::sigaction(c.signal, &action, nullptr);
      }
      Injection injection;
      injection.noUnnamedFiles = c.noUnnamedFiles;
      injection.signalAt = c.signalAt;
      injection.signal = c.signal;
      const ShimmedCalls shims(injection);
      (void)con::WriteFileSafely(dir_.File("munka1.tmp"), "new\r\n");
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(c.handler ? WIFEXITED(status) && WEXITSTATUS(status) == 3
                          : WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << status;
    EXPECT_EQ(dir_.Names(), std::vector<std::string>{"munka1.tmp"});
    EXPECT_EQ(dir_.Read("munka1.tmp"), c.left);
  }
}

TEST_F(SafeWrite, TheEndSequenceRemovesThePendingNames) {
  Put("munka1.tmp", "old\r\n");
  Injection injection;
  injection.noUnnamedFiles = true;
  const ShimmedCalls shims(injection);
  con::StartInProcess(con::CodePage::cp437, "");
  con::PendingFile file;  // outlives the run, as a file held by static storage would
  con::Run([&] {
    ASSERT_TRUE(file.Open(dir_.File("munka1.tmp")));
    ASSERT_TRUE(con::WriteAll(file.Descriptor(), "new\r\n"));
    ASSERT_EQ(dir_.Names().size(), 2u) << "the named file is there while it is written";
    con::EndProgram(0);
  });
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"munka1.tmp"});
  EXPECT_FALSE(file.Commit()) << "its name is gone";
  EXPECT_EQ(file.LastError(), std::strerror(ENOENT));
  EXPECT_EQ(dir_.Read("munka1.tmp"), "old\r\n");
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"munka1.tmp"});
}

// Each way of writing, its calls in order (`placing` is the call after which the new file is in
// the old one's place), then every call failed in turn with EIO and with ENOSPC: up to and
// including the placing call the old file (or no file) is left, afterwards the new file; the
// failure is reported either way and no temporary name is left.
TEST_F(SafeWrite, EveryFailingCallIsReportedAndLeavesTheOldOrTheNewFile) {
  struct Case {
    const char* name;
    bool oldFile;
    bool noUnnamedFiles;
    int linkError;  // of every linkat: the unnamed file cannot be linked (ENOENT), and is copied
    std::vector<std::string> calls;
    std::string placing;
  };
  const Case cases[] = {
      {"replacing a file",
       true,
       false,
       0,
       {"openDirectory", "openAt unnamed", "fchown", "fchmod", "write", "fsync", "linkat", "close",
        "renameat", "fsync directory", "close directory"},
       "renameat"},
      {"replacing a file where the file system has no unnamed files",
       true,
       true,
       0,
       {"openDirectory", "openAt unnamed", "openAt named", "fchown", "fchmod", "write", "fsync",
        "close", "renameat", "fsync directory", "close directory"},
       "renameat"},
      {"writing a new file",
       false,
       false,
       0,
       {"openDirectory", "openAt unnamed", "write", "fsync", "linkat", "close", "fsync directory",
        "close directory"},
       "close"},
      {"replacing a file where unnamed files cannot be linked",
       true,
       false,
       ENOENT,
       {"openDirectory", "openAt unnamed", "fchown", "fchmod", "write", "fsync", "linkat", "linkat",
        "openAt named", "fchown", "fchmod", "write", "fsync", "close", "renameat",
        "fsync directory", "close directory"},
       "renameat"},
      {"writing a new file where unnamed files cannot be linked",
       false,
       false,
       ENOENT,
       {"openDirectory", "openAt unnamed", "write", "fsync", "linkat", "linkat", "openAt named",
        "write", "fsync", "close", "renameat", "fsync directory", "close directory"},
       "renameat"},
  };
  const mode_t oldMask = ::umask(022);
  const std::string path = dir_.File("munka1.tmp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto prepare = [&] {
      fs::remove(path);
      if (c.oldFile) Put("munka1.tmp", "old\r\n", 0640);
    };
    prepare();
    Injection clean;
    clean.noUnnamedFiles = c.noUnnamedFiles;
    clean.linkError = c.linkError;
    {
      const ShimmedCalls shims(clean);
      EXPECT_EQ(WriteReporting(path, "new\r\n"), "ok");
      EXPECT_EQ(shims.Trace(), c.calls);
    }
    const std::size_t placing =
        std::find(c.calls.begin(), c.calls.end(), c.placing) - c.calls.begin();
    for (std::size_t failAt = 0; failAt < c.calls.size(); ++failAt) {
      for (const int error : {EIO, ENOSPC}) {
        SCOPED_TRACE(c.calls[failAt] + " failing with " + std::strerror(error));
        prepare();
        Injection injection = clean;
        injection.failAt = static_cast<int>(failAt);
        injection.error = error;
        const ShimmedCalls shims(injection);
        std::string reason;
        EXPECT_FALSE(con::WriteFileSafely(path, "new\r\n", &reason));
        EXPECT_NE(reason.find(std::strerror(error)), std::string::npos) << reason;
        const bool placed = failAt > placing;
        const std::string expected = placed ? "new\r\n" : c.oldFile ? "old\r\n" : "";
        EXPECT_EQ(dir_.Read("munka1.tmp"), expected);
        if (placed || c.oldFile) {
          EXPECT_EQ(dir_.Names(), std::vector<std::string>{"munka1.tmp"});
          EXPECT_EQ(StatusOf("munka1.tmp").st_mode & 07777, c.oldFile ? 0640u : 0644u);
        } else {
          EXPECT_EQ(dir_.Names(), std::vector<std::string>{});
        }
      }
    }
  }
  ::umask(oldMask);
}

TEST_F(SafeWrite, ADanglingLinkIsRefusedAndLeftAsItIs) {
  struct Case {
    const char* name;
    const char* target;
    const char* result;
  };
  const Case cases[] = {
      {"a link to a missing file", "missing.txt", "failed: a dangling symbolic link"},
      {"a link into a missing directory", "nowhere/missing.txt",
       "failed: a dangling symbolic link"},
      {"a link to itself", "out.txt", "failed: Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_.File("out.txt"));
    fs::create_symlink(c.target, dir_.File("out.txt"));
    EXPECT_EQ(WriteReporting(dir_.File("out.txt"), "new"), c.result);
    EXPECT_TRUE(fs::is_symlink(dir_.File("out.txt")));
    EXPECT_EQ(fs::read_symlink(dir_.File("out.txt")), c.target);
    EXPECT_EQ(dir_.Names(), std::vector<std::string>{"out.txt"});
  }
}

// A process with no handler of its own (a batch run) ended by SIGTERM at each call of a commit:
// up to the file's sync it dies at once and leaves the old file; from the link on the signal waits
// until the new file is in place. No temporary name is left either way. Where the file system
// has no unnamed files the named file exists from its creation, so only its commit is held.
TEST_F(SafeWrite, ATerminatingSignalInACommitLeavesNoTemporaryName) {
  struct Case {
    const char* name;
    bool noUnnamedFiles;
    std::vector<std::string> calls;  // each is raised before once
    std::string firstHeld;
  };
  const Case cases[] = {
      {"replacing a file",
       false,
       {"write", "fsync", "linkat", "close", "renameat", "fsync directory", "close directory"},
       "linkat"},
      {"replacing a file where the file system has no unnamed files",
       true,
       {"close", "renameat", "fsync directory", "close directory"},
       "close"},
  };
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < c.calls.size(); ++i) {
      const std::string& call = c.calls[i];
      SCOPED_TRACE(std::string(c.name) + ", SIGTERM before " + call);
      Put("munka1.tmp", "old\r\n");
      const pid_t child = ::fork();
      if (child == 0) {
        ::signal(SIGTERM, SIG_DFL);
        Injection injection;
        injection.noUnnamedFiles = c.noUnnamedFiles;
        injection.signalAt = call;
        injection.signal = SIGTERM;
        const ShimmedCalls shims(injection);
        (void)con::WriteFileSafely(dir_.File("munka1.tmp"), "new\r\n");
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
      EXPECT_EQ(dir_.Names(), std::vector<std::string>{"munka1.tmp"});
      const bool held =
          i >= static_cast<std::size_t>(std::find(c.calls.begin(), c.calls.end(), c.firstHeld) -
                                        c.calls.begin());
      EXPECT_EQ(dir_.Read("munka1.tmp"), held ? "new\r\n" : "old\r\n");
    }
  }
}

TEST_F(SafeWrite, ACommitGivesTheSignalMaskBack) {
  sigset_t before{}, after{};
  ::pthread_sigmask(SIG_SETMASK, nullptr, &before);
  Put("munka1.tmp", "old\r\n");
  EXPECT_EQ(WriteReporting(dir_.File("munka1.tmp"), "new\r\n"), "ok");
  Injection failing;
  failing.failAt = 8;  // renameat
  failing.error = EIO;
  {
    const ShimmedCalls shims(failing);
    EXPECT_EQ(WriteReporting(dir_.File("munka1.tmp"), "new\r\n"), "failed: Input/output error");
    EXPECT_EQ(shims.Trace().back(), "renameat");
  }
  ::pthread_sigmask(SIG_SETMASK, nullptr, &after);
  for (int signal = 1; signal < SIGRTMAX; ++signal) {
    EXPECT_EQ(sigismember(&before, signal), sigismember(&after, signal)) << signal;
  }
}

bool IsTemporaryNameOf(const std::string& name, const std::string& base) {
  const std::string mark = ".pending-";
  if (name.size() != base.size() + mark.size() + 16 || name.rfind(base + mark, 0) != 0) {
    return false;
  }
  return name.find_first_not_of("0123456789abcdef", base.size() + mark.size()) == std::string::npos;
}

// The name a replacing commit links the file under, and the one a named file is created under.
TEST_F(SafeWrite, TemporaryNamesAreTheTargetsNameAMarkAndRandomDigits) {
  Put("munka1.tmp", "old\r\n");
  std::vector<std::string> names;
  for (const bool noUnnamedFiles : {false, false, true}) {
    Injection injection;
    injection.noUnnamedFiles = noUnnamedFiles;
    const ShimmedCalls shims(injection);
    EXPECT_EQ(WriteReporting(dir_.File("munka1.tmp"), "new\r\n"), "ok");
    ASSERT_EQ(shims.Names().size(), 1u);
    names.push_back(shims.Names().front());
  }
  for (const std::string& name : names) EXPECT_TRUE(IsTemporaryNameOf(name, "munka1.tmp")) << name;
  EXPECT_NE(names[0], names[1]);
  EXPECT_NE(names[1], names[2]);

  // A name of NAME_MAX bytes keeps as much of itself as fits.
  const std::string longName(NAME_MAX, 'n');
  Put(longName, "old");
  const ShimmedCalls shims;
  EXPECT_EQ(WriteReporting(dir_.File(longName), "new"), "ok");
  ASSERT_EQ(shims.Names().size(), 1u);
  EXPECT_EQ(shims.Names().front().size(), std::size_t{NAME_MAX});
  EXPECT_TRUE(IsTemporaryNameOf(shims.Names().front(), longName.substr(0, NAME_MAX - 25)));
  EXPECT_EQ(dir_.Read(longName), "new");
}

// Leftovers of the file written (regular, one link, older than the cutoff) go; every other name
// stays: a leftover's look-alikes, another file's leftovers, and a temporary name newer than the
// cutoff (another process's commit in progress).
TEST_F(SafeWrite, ACommitRemovesOnlyItsFilesLeftoverTemporaryNames) {
  const std::string digits = "0123456789abcdef";
  const std::string stale[] = {
      "munka1.tmp.pending-" + digits,
      "munka1.tmp.pending-ffffffffffffffff",
  };
  const std::string kept[] = {
      "munka1.tmp.pending-0123456789ABCDEF",   // upper case
      "munka1.tmp.pending-0123456789abcde",    // 15 digits
      "munka1.tmp.pending-0123456789abcdef0",  // 17 digits
      "munka1.tmp.pending-0123456789abcdeg",   // not hexadecimal
      "munka1.tmp.XJoNhB",                     // another program's pattern
      "munka2.tmp.pending-" + digits,          // another file's
      "munka1.tmp.pending-1111111111111111",   // a directory
      "munka1.tmp.pending-2222222222222222",   // a symbolic link
      "munka1.tmp.pending-3333333333333333",   // a file with a second link
      "hardlink",                              // its second link
      "munka1.tmp.pending-4444444444444444",   // newer than the cutoff
  };
  const timespec cutoff = con::StaleNameCutoff();
  struct Case {
    const char* name;
    bool replacing;
  };
  for (const Case c : {Case{"replacing a file", true}, Case{"writing a new file", false}}) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : dir_.Names()) fs::remove_all(dir_.File(name));
    for (const std::string& name : stale) dir_.Write(name, "stale");
    for (std::size_t i = 0; i < 6; ++i) dir_.Write(kept[i], "kept");
    fs::create_directory(dir_.File(kept[6]));
    fs::create_symlink("munka1.tmp", dir_.File(kept[7]));
    dir_.Write(kept[8], "kept");
    fs::create_hard_link(dir_.File(kept[8]), dir_.File(kept[9]));
    // The coarse clock that stamps files moves every few milliseconds.
    ::usleep(30000);
    ::clock_gettime(CLOCK_REALTIME_COARSE, &con::StaleNameCutoff());
    ::usleep(30000);
    dir_.Write(kept[10], "kept");
    if (c.replacing) Put("munka1.tmp", "old\r\n");

    EXPECT_EQ(WriteReporting(dir_.File("munka1.tmp"), "new\r\n"), "ok");
    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    expected.emplace_back("munka1.tmp");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir_.Names(), expected);
    EXPECT_EQ(dir_.Read("munka1.tmp"), "new\r\n");
    con::StaleNameCutoff() = cutoff;
  }
}

// A temporary name whose target's name was shortened is a leftover of that target too.
TEST_F(SafeWrite, ALeftoverOfALongNameIsFoundByItsShortenedName) {
  const std::string longName(NAME_MAX, 'n');
  const std::string leftover = longName.substr(0, NAME_MAX - 25) + ".pending-0123456789abcdef";
  dir_.Write(leftover, "stale");
  Put(longName, "old");
  const timespec cutoff = con::StaleNameCutoff();
  ::usleep(30000);
  ::clock_gettime(CLOCK_REALTIME_COARSE, &con::StaleNameCutoff());
  EXPECT_EQ(WriteReporting(dir_.File(longName), "new"), "ok");
  con::StaleNameCutoff() = cutoff;
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{longName});
}

}  // namespace
