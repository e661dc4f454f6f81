// The stages headless, ended by a signal from outside, and started with a closed standard input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "harness/headless.h"
#include "tests/support/signal_cases.h"

namespace {

std::set<std::string> Names(const e2e::TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

using testsupport::SignalCase;

class EndSignalHeadless : public ::testing::TestWithParam<SignalCase> {};

// exprlex with its output bound to a file waits for a key at the end with the listing still in
// the channel's buffer. An end signal then runs the end sequence, which writes the listing out,
// before the signal ends the process.
TEST_P(EndSignalHeadless, RunsTheEndSequenceThenEndsByTheSignal) {
  rlimit none{};
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &none), 0);
  e2e::TempDir expected;
  expected.Write("in.txt", "2+3\r\n");
  const e2e::HeadlessRun run =
      e2e::RunHeadless(EXPRLEX_BIN, "   ", {"in.txt", "out.txt"}, expected.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_FALSE(expected.Read("out.txt").empty());

  e2e::TempDir dir;
  dir.Write("in.txt", "2+3\r\n");
  e2e::HeadlessSession session(EXPRLEX_BIN, {"in.txt", "out.txt"}, dir.path());
  session.Send("  ");  // the two file notices
  ASSERT_TRUE(session.WaitForDumps(3)) << session.out();
  session.Signal(GetParam().signal);
  const int status = session.Wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << "\n" << session.err();
  EXPECT_EQ(WTERMSIG(status), GetParam().signal);
  EXPECT_EQ(dir.Read("out.txt"), expected.Read("out.txt"));
  EXPECT_EQ(dir.Read("lexKif.txt"), expected.Read("lexKif.txt"));
  EXPECT_EQ(Names(dir), (std::set<std::string>{"in.txt", "lexKif.txt", "out.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalHeadless,
                         ::testing::ValuesIn(testsupport::EndSignalCases()),
                         testsupport::SignalCaseName());

// Whether the process catches `signal`: its bit in the SigCgt mask of /proc/PID/status.
bool Catches(int pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask >> (signal - 1)) & 1;
  }
  ADD_FAILURE() << "no SigCgt line for " << pid;
  return false;
}

// A headless run catches the end signals only once it has opened a file for writing: before,
// the dumps it wrote are all it has to show, and the signal's default action ends it (at no cost
// to its start); from then on the end sequence saves its files first.
TEST(EndSignalHeadless, IsCaughtOnlyFromTheFirstFileOpenedForWriting) {
  e2e::TempDir dir;
  dir.Write("in.txt", "2+3\r\n");
  e2e::HeadlessSession session(EXPRLEX_BIN, {"in.txt", "out.txt"}, dir.path());
  ASSERT_TRUE(session.WaitForDumps(1)) << session.out();  // the first file notice
  EXPECT_FALSE(Catches(session.pid(), SIGTERM));
  session.Send("  ");  // out.txt is bound
  ASSERT_TRUE(session.WaitForDumps(3)) << session.out();
  EXPECT_TRUE(Catches(session.pid(), SIGTERM));
  EXPECT_TRUE(Catches(session.pid(), SIGRTMAX));
  session.Signal(SIGTERM);
  const int status = session.Wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

// A signal the parent ignores (nohup) leaves the program waiting for its key.
TEST(EndSignalHeadlessIgnoredAtStart, LeavesTheProgramRunning) {
  e2e::TempDir dir;
  dir.Write("in.txt", "2+3\r\n");
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGHUP, &ignore, &old), 0);
  e2e::HeadlessSession session(EXPRLEX_BIN, {"in.txt", "out.txt"}, dir.path());
  sigaction(SIGHUP, &old, nullptr);
  session.Send("  ");
  ASSERT_TRUE(session.WaitForDumps(3)) << session.out();
  session.Signal(SIGHUP);
  session.Send(" ");
  const int status = session.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Runs `binary` in `dir` with standard input closed and the other two on /dev/null; the exit
// status as a code.
int RunWithStandardInputClosed(const std::string& binary, const e2e::TempDir& dir) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    close(null);
    close(STDIN_FILENO);
    e2e::ExecChild(binary, {}, dir.path());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return e2e::ExitStatusOf(status);
}

// With standard input closed, the token file must not become standard input. Where pfKif.txt
// exists, exprpfx asks for a key before overwriting it: from a closed input that is the end of
// the input (the keyboard break, old file kept), never the token file's bytes read as keys.
TEST(ClosedStandardInput, IsNotTakenByTheTokenFile) {
  e2e::TempDir dir;
  ASSERT_EQ(e2e::RunHeadless(EXPRLEX_BIN, "sin(x)+2*pi\n\n", {}, dir.path()).exitCode, 0);
  const std::string tokens = dir.Read("lexKif.txt");
  ASSERT_FALSE(tokens.empty());
  dir.Write("pfKif.txt", "old\r\n");
  EXPECT_EQ(RunWithStandardInputClosed(EXPRPFX_BIN, dir), 255);  // the keyboard break
  EXPECT_EQ(dir.Read("pfKif.txt"), "old\r\n");
  EXPECT_EQ(dir.Read("lexKif.txt"), tokens);
}

}  // namespace
