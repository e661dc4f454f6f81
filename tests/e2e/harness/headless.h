// Running a program headless: keys piped into its standard input, its dumps read from standard
// output.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/dumps.h"
#include "tests/support/files.h"

namespace e2e {

// Variables a child gets: (NAME, VALUE), or (NAME, "") to unset NAME.
using Environment = std::vector<std::pair<std::string, std::string>>;

// In a forked child: pins the locale to C.UTF-8 (LC_ALL set, LANGUAGE unset), so that the language
// of what a program prints does not hang on the locale the tests were started in; then applies
// `environment`, where a test asks for another.
void PrepareChildEnvironment(const Environment& environment);

struct HeadlessRun {
  std::string out;                 // everything the program wrote to standard output
  std::string err;                 // standard error
  int exitCode = -1;               // exit status (128+signal if killed)
  std::vector<std::string> dumps;  // `out` split into dumps: each is the 25 lines joined with
                                   // "\n" (each line already has its trailing blanks removed,
                                   // UTF-8), without the form-feed line
};

// Runs `binary` with `args` in working directory `workDir` (empty: the current one), feeding
// `input` to its standard input then closing it; standard output and error are pipes.
// Kills it after 20 s (a hang is a test failure, not a hung suite).
// The child's environment is prepared by PrepareChildEnvironment(environment).
HeadlessRun RunHeadless(const std::string& binary, std::string_view input,
                        const std::vector<std::string>& args = {}, const std::string& workDir = "",
                        const Environment& environment = {});

// A headless program the test talks to while it runs: its standard input stays open until
// CloseInput(), so it waits for keys as at a keyboard. Standard output and error are collected.
class HeadlessSession {
 public:
  HeadlessSession(const std::string& binary, const std::vector<std::string>& args = {},
                  const std::string& workDir = "", const Environment& environment = {});
  ~HeadlessSession();  // kills the child if still running
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  void Send(std::string_view keys);
  // Reads standard output until it holds `count` dumps; false on timeout or at its end, and at once
  // when the program waits for input without a time limit with every key sent taken and every
  // dump read (it writes a dump as each key wait starts): its last output then goes to standard
  // error.
  bool WaitForDumps(std::size_t count, int timeoutMs = 20000);
  void Signal(int signal);
  void CloseInput();
  // Waits for the end, reading the rest of both outputs; the wait status (see waitpid), or -1 when
  // the child had to be killed after `timeoutMs`.
  int Wait(int timeoutMs = 20000);

  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  int pid() const { return pid_; }

 private:
  // True when none of the keys sent waits in the pipe and the outputs have nothing more to read.
  bool Drained();
  // Reads what the outputs have within `timeoutMs`; false when both are at their end.
  bool ReadOnce(int timeoutMs);

  int pid_ = -1;
  int inputFd_ = -1, outputFd_ = -1, errorFd_ = -1;
  bool ended_ = false;
  std::string out_, err_;
};

// `keys` `count` times over, e.g. the Right key's two bytes for as many steps.
std::string RepeatedKeys(std::string_view keys, int count);

// A wait status as an exit code: the code, 128 + signal when killed, -1 otherwise.
int ExitStatusOf(int status);

// In a forked child: changes to `workDir` (when not empty) and runs `binary` with `args`; exits
// with 127 when either fails.
[[noreturn]] void ExecChild(const std::string& binary, const std::vector<std::string>& args,
                            const std::string& workDir);

// The dumps, their rows and frames, file bytes and temporary directories come from the test
// support.
using testsupport::DumpRows;
using testsupport::FrameInner;
using testsupport::ReadFileBytes;
using testsupport::SplitDumps;
using testsupport::TempDir;

}  // namespace e2e
