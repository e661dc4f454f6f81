// A failed read of standard input in headless mode: the run-time error's line on standard error
// and exit status 2, not the end of the input (which ends the dialogue as Ctrl-C does, 255).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "harness/headless.h"

namespace {

struct Ended {
  int exitCode = -1;
  std::string err;
};

// Runs exprcalc headless with `input` as its standard input descriptor; standard output and error
// go to files.
Ended RunWithInput(int input, const e2e::TempDir& dir) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(dir.File("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(dir.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) ::_exit(127);
    ::dup2(input, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    e2e::ExecChild(EXPRCALC_BIN, {}, dir.path());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return {e2e::ExitStatusOf(status), dir.Read("err")};
}

TEST(ExprcalcReadError, AFailedReadOfStandardInputIsARunTimeError) {
  const e2e::TempDir dir;
  const int directory = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  const Ended run = RunWithInput(directory, dir);
  ::close(directory);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "exprcalc: run-time error: reading standard input: Is a directory\n");
  EXPECT_NE(dir.Read("out").find("Kérem írjon be"), std::string::npos) << "the screen is dumped";

  const int empty = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(empty, 0);
  const Ended ended = RunWithInput(empty, dir);
  ::close(empty);
  EXPECT_EQ(ended.exitCode, 255) << "the end of the input stays a break";
  EXPECT_EQ(ended.err, "");
}

}  // namespace
