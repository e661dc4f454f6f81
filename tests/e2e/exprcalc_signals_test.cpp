// exprcalc headless where its surroundings fail it: the reader of the dumps gone, a file-size
// limit, a long session's memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>

#include "harness/headless.h"

namespace {

struct ChildEnd {
  int status = 0;
  long peakKilobytes = 0;  // the child's peak resident set
  std::string out;         // its standard output
};

// Runs exprcalc in `dir` with `input` as standard input (a file in `files`) and standard output a
// pipe; `prepare` runs in the child just before the program starts.
ChildEnd RunCalc(
    const e2e::TempDir& dir, const std::string& input, const e2e::TempDir& files,
    const std::function<void()>& prepare = [] {}) {
  files.Write("input", input);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {-1, 0, {}};
  const pid_t pid = fork();
  if (pid < 0) return {-1, 0, {}};
  if (pid == 0) {
    const int in = open(files.File("input").c_str(), O_RDONLY);
    if (in < 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(in);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    prepare();
    e2e::ExecChild(EXPRCALC_BIN, {}, dir.path());
  }
  close(pipeEnds[1]);
  ChildEnd end;
  char buffer[65536];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) end.out.append(buffer, static_cast<std::size_t>(n));
    if (n < 0 && errno != EINTR) break;
  }
  close(pipeEnds[0]);
  rusage usage{};
  wait4(pid, &end.status, 0, &usage);
  end.peakKilobytes = usage.ru_maxrss;
  return end;
}

bool AnyDumpHas(const std::string& out, const std::string& text) {
  for (const std::string& dump : e2e::SplitDumps(out)) {
    if (dump.find(text) != std::string::npos) return true;
  }
  return false;
}

// Two tabulations: the second work file is written after the first dump, which meets the closed
// pipe.
const char kTwoTabulations[] = "x\n0\n1\n2\n\nx*2\n0\n1\n3\n\nvege\n";

TEST(ExprcalcSignals, AClosedPipeOnStandardOutputLeavesTheSessionGoing) {
  e2e::TempDir expected;
  const e2e::HeadlessRun reference =
      e2e::RunHeadless(EXPRCALC_BIN, kTwoTabulations, {}, expected.path());
  ASSERT_EQ(reference.exitCode, 0) << reference.err;

  e2e::TempDir dir, files;
  files.Write("input", kTwoTabulations);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  close(pipeEnds[0]);  // the reader leaves before the first dump
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int in = open(files.File("input").c_str(), O_RDONLY);
    dup2(in, STDIN_FILENO);
    dup2(pipeEnds[1], STDOUT_FILENO);
    signal(SIGPIPE, SIG_DFL);
    e2e::ExecChild(EXPRCALC_BIN, {}, dir.path());
  }
  close(pipeEnds[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.Read("munka1.tmp"), expected.Read("munka1.tmp"));
}

// A file-size limit below the work file's size fails its write; the program shows the failure
// and goes on, the signal that comes with it being ignored.
TEST(ExprcalcSignals, AFileSizeLimitIsAFailedWriteNotTheEnd) {
  e2e::TempDir dir, files;
  const ChildEnd end = RunCalc(dir, "x\n0\n1\n40\n\n2+3\n\nvege\n", files, [] {
    signal(SIGXFSZ, SIG_DFL);
    rlimit small{100, 100};
    setrlimit(RLIMIT_FSIZE, &small);
  });
  ASSERT_TRUE(WIFEXITED(end.status)) << "ended by signal " << WTERMSIG(end.status);
  EXPECT_EQ(WEXITSTATUS(end.status), 0);
  EXPECT_TRUE(AnyDumpHas(end.out, "A munka1.tmp file nem írható!")) << end.out;
  EXPECT_TRUE(AnyDumpHas(end.out, "eredmény:=  5.0000000000E+00")) << "the next pass ran";
  EXPECT_FALSE(dir.Exists("munka1.tmp"));
}

// `passes` calculations of 2+3, each with its key, then the end word.
std::string Passes(int passes) {
  std::string input;
  for (int pass = 0; pass < passes; ++pass) input += "2+3\n\n";
  return input + "vege\n";
}

// The dumps go out and are not kept: ten times the passes take about the same memory. (Each dump
// is some 2.5 kB, so keeping 9000 more of them would add over 20 MB.)
TEST(ExprcalcMemory, AHeadlessSessionDoesNotGrowWithItsLength) {
  // Freed memory is given back at once, as without the sanitizer, so the peak shows what is kept.
  const char* old = std::getenv("ASAN_OPTIONS");
  const std::string options = std::string(old ? old : "") + ":quarantine_size_mb=0";
  auto prepare = [&options] { setenv("ASAN_OPTIONS", options.c_str(), 1); };
  e2e::TempDir dir, files;
  const ChildEnd shortRun = RunCalc(dir, Passes(1000), files, prepare);
  const ChildEnd longRun = RunCalc(dir, Passes(10000), files, prepare);
  ASSERT_TRUE(WIFEXITED(shortRun.status) && WEXITSTATUS(shortRun.status) == 0);
  ASSERT_TRUE(WIFEXITED(longRun.status) && WEXITSTATUS(longRun.status) == 0);
  ASSERT_GE(e2e::SplitDumps(longRun.out).size(), 10000u);
  EXPECT_LT(longRun.peakKilobytes - shortRun.peakKilobytes, 4 * 1024)
      << shortRun.peakKilobytes << " kB for 1000 passes, " << longRun.peakKilobytes
      << " kB for 10000";
}

}  // namespace
