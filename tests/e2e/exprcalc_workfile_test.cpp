// exprcalc run headless on work files of given modes and owners, as root and as an unprivileged
// user: a file the user may write is replaced keeping its mode and owner, any other is kept and
// the calculator says it cannot be written.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/headless.h"
#include "tests/support/screen.h"

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
const std::string kNotWritable = "A munka1.tmp file nem írható!";

// Whether a dump has a row whose inner window part ("║" is three bytes) is `text`.
bool HasInnerRow(const std::string& dump, const std::string& text) {
  for (const std::string& row : e2e::DumpRows(dump)) {
    if (row.size() < 6) continue;
    if (testsupport::TrimmedRight(row.substr(3, row.size() - 6)) == text) return true;
  }
  return false;
}

TEST(ExprcalcWorkFile, OnlyAFileTheUserMayWriteIsReplacedAndItKeepsItsModeAndOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving files away and switching users need root";
  struct Case {
    const char* name;
    bool unprivileged;  // run as user 65534 (the directory is writable by everyone)
    uid_t owner;
    gid_t group;
    mode_t mode;
    bool replaced;
  };
  const Case cases[] = {
      {"a user's file of mode 0600", true, kNobody, kNoGroup, 0600, true},
      {"a user's file of mode 0444", true, kNobody, kNoGroup, 0444, false},
      {"root's file, seen by a user", true, 0, 0, 0644, false},
      {"another user's file, replaced by root", false, kNobody, kNoGroup, 0640, true},
      {"a file of mode 0444, seen by root", false, 0, 0, 0444, false},
  };
  const std::string input = "x\n0\n1\n2\n\nvege\n";
  const std::string written =
      "2\r\n 0.0000000000E+00\r\n 0.0000000000E+00\r\n"
      " 1.0000000000E+00\r\n 1.0000000000E+00\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    dir.Write("munka1.tmp", "old\r\n");
    ASSERT_EQ(::chown(dir.File("munka1.tmp").c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(dir.File("munka1.tmp").c_str(), c.mode), 0);
    const e2e::HeadlessRun run = c.unprivileged
                                     ? e2e::RunHeadless("/usr/bin/setpriv", input,
                                                        {"--reuid=65534", "--regid=65534",
                                                         "--clear-groups", "--", EXPRCALC_BIN},
                                                        dir.path())
                                     : e2e::RunHeadless(EXPRCALC_BIN, input, {}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u) << run.out;
    EXPECT_EQ(HasInnerRow(run.dumps[0], kNotWritable), !c.replaced) << run.dumps[0];
    EXPECT_EQ(dir.Read("munka1.tmp"), c.replaced ? written : "old\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(dir.File("munka1.tmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(info.st_uid, c.owner);
    EXPECT_EQ(info.st_gid, c.group);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"munka1.tmp"});
  }
}

}  // namespace
