// The system calls of a program's run, through strace: listing them, and running the program
// again with a signal delivered as it makes one of them. The programs run here write one file
// whole in a run, so its commit starts at the run's first fsync.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "harness/headless.h"

namespace e2e {

// A system call of a run: its name, and which call of that name it is (1 for the first).
struct SystemCall {
  std::string name;
  int ordinal = 0;
};

// Where strace is installed; empty when it is not.
std::string StracePath();

// The system calls `binary` makes, in order, run headless with `args` in `workDir` and nothing on
// standard input. Empty when strace is missing or cannot trace here (no ptrace).
std::vector<SystemCall> ListSystemCalls(const std::string& binary,
                                        const std::vector<std::string>& args,
                                        const std::string& workDir);

// The steps of the commit among `calls`: from the first fsync (the file's) to the close after the
// next one (the directory's), without the memory allocator's calls. Empty when `calls` holds no
// such commit.
std::vector<SystemCall> CommitSteps(const std::vector<SystemCall>& calls);

struct SignalledRun {
  HeadlessRun run;
  bool landed = false;  // the signal came at the step asked for
  SystemCall call;      // the call it was asked for at, in the last run
};

// Runs `binary` as ListSystemCalls does, with `signal` (a name strace knows, "SIGTERM") delivered
// as it enters step `step` of its commit (an index in CommitSteps). strace counts calls by name
// from the start, and a library or the sanitizer may make one more or fewer before the commit in
// one run than in another; so each attempt lists a run first, takes the step's call from it, and
// runs again with the signal, calling `prepare` before each run, until the signal comes at that
// step (at most 5 attempts).
SignalledRun RunWithSignalAtStep(const std::string& binary, const std::vector<std::string>& args,
                                 const std::string& workDir, std::size_t step,
                                 const std::string& signal, const std::function<void()>& prepare);

// For each step of the replacing commit (linkat and renameat among its steps) of `binary`'s run:
// RunWithSignalAtStep, then `check(step, run)`. False when strace cannot list the run here (the
// caller skips); a commit that does not replace a file, or a signal that never comes at its step,
// is a test failure.
bool SignalEachCommitStep(const std::string& binary, const std::vector<std::string>& args,
                          const std::string& workDir, const std::string& signal,
                          const std::function<void()>& prepare,
                          const std::function<void(std::size_t, const HeadlessRun&)>& check);

// One run with `signal` delivered as it enters `call`, however far the run gets.
HeadlessRun RunWithSignalAt(const std::string& binary, const std::vector<std::string>& args,
                            const std::string& workDir, const SystemCall& call,
                            const std::string& signal);

}  // namespace e2e
