// exprplot's exports interrupted at each step of their commit (SIGTERM through strace), and given
// a symbolic link: no temporary name stays, the file is the old one or a whole export, and a link
// to nothing is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/headless.h"
#include "harness/system_calls.h"

namespace {

namespace fs = std::filesystem;

struct ExportCase {
  const char* option;
  const char* file;
  std::string end;  // the last bytes of a whole file of that kind
};

const ExportCase kExports[] = {
    {"--svg", "out.svg", "</svg>\n"},
    {"--png", "out.png", std::string("IEND\xAE\x42\x60\x82", 8)},
    {"--pdf", "out.pdf", "%%EOF\n"},
};

void WriteWorkFile(const e2e::TempDir& dir) {
  const e2e::HeadlessRun run =
      e2e::RunHeadless(EXPRCALC_BIN, "", {"-e", "x*x", "--interval", "-1", "1", "9"}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

bool IsWholeExport(const ExportCase& c, const std::string& bytes) {
  return bytes.size() > c.end.size() && bytes.ends_with(c.end);
}

// At the file's sync the run ends with the old file; from the link on the signal waits until the
// export is in place.
TEST(ExprplotCommit, ATerminatingSignalAtAnyStepOfTheCommitLeavesNoTemporaryName) {
  if (e2e::StracePath().empty()) GTEST_SKIP() << "strace is not installed";
  for (const ExportCase& c : kExports) {
    SCOPED_TRACE(c.option);
    const e2e::TempDir dir;
    WriteWorkFile(dir);
    const std::vector<std::string> args = {c.option, c.file, "munka1.tmp"};
    const bool listed = e2e::SignalEachCommitStep(
        EXPRPLOT_BIN, args, dir.path(), "SIGTERM", [&] { dir.Write(c.file, "old"); },
        [&](std::size_t step, const e2e::HeadlessRun& run) {
          EXPECT_EQ(run.exitCode, 128 + 15) << run.err;
          EXPECT_EQ(dir.Names(), (std::vector<std::string>{"munka1.tmp", c.file}));
          const std::string bytes = dir.Read(c.file);
          if (step == 0) {
            EXPECT_EQ(bytes, "old");
          } else {
            EXPECT_TRUE(IsWholeExport(c, bytes)) << bytes.size() << " bytes";
          }
        });
    if (!listed) GTEST_SKIP() << "strace cannot trace here";
  }
}

TEST(ExprplotCommit, AnExportFollowsALiveLinkAndRefusesADanglingOne) {
  for (const ExportCase& c : kExports) {
    SCOPED_TRACE(c.option);
    const e2e::TempDir dir;
    WriteWorkFile(dir);
    fs::create_symlink("target", dir.File(c.file));
    const std::vector<std::string> args = {c.option, c.file, "munka1.tmp"};
    e2e::HeadlessRun run = e2e::RunHeadless(EXPRPLOT_BIN, "", args, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              std::string("exprplot: cannot write ") + c.file + ": a dangling symbolic link\n");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"munka1.tmp", c.file}));

    dir.Write("target", "old");
    run = e2e::RunHeadless(EXPRPLOT_BIN, "", args, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(dir.File(c.file)));
    EXPECT_TRUE(IsWholeExport(c, dir.Read("target")));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"munka1.tmp", c.file, "target"}));
  }
}

}  // namespace
