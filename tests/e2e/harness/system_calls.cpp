// strace runs: the listing is strace's own output file, one call a line ("name(arguments) =
// result"); signal lines ("--- ...") and the end line ("+++ ...") are skipped.
#include "harness/system_calls.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace e2e {
namespace {

constexpr int kSignalAttempts = 5;

// strace's arguments for running `binary` with `args` after `options`. The leak check of a
// sanitizer build cannot run under ptrace (it would end the run with status 1): it is left off.
std::vector<std::string> StraceArguments(std::vector<std::string> options,
                                         const std::string& binary,
                                         const std::vector<std::string>& args) {
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  std::string noLeakCheck = "ASAN_OPTIONS=";
  if (sanitizer != nullptr && *sanitizer != '\0') noLeakCheck += std::string(sanitizer) + ":";
  noLeakCheck += "detect_leaks=0";
  options.insert(options.end(), {"-E", noLeakCheck, binary});
  options.insert(options.end(), args.begin(), args.end());
  return options;
}

std::vector<SystemCall> ParseListing(const std::string& listing) {
  std::vector<SystemCall> calls;
  std::map<std::string, int> seen;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t open = line.find('(');
    if (open == std::string::npos || line.starts_with("---") || line.starts_with("+++")) continue;
    const std::string name = line.substr(0, open);
    calls.push_back({name, ++seen[name]});
  }
  return calls;
}

// Whether `name` is a call of the memory allocator, which a sanitizer build makes at its own
// moments: the n-th such call differs between runs, so it is not a step to stop at.
bool IsMemoryCall(const std::string& name) {
  for (const char* memory : {"mmap", "munmap", "mremap", "mprotect", "madvise", "brk"}) {
    if (name == memory) return true;
  }
  return false;
}

// The index in `calls` of the first fsync, or calls.size().
std::size_t FirstSync(const std::vector<SystemCall>& calls) {
  std::size_t i = 0;
  while (i < calls.size() && calls[i].name != "fsync") ++i;
  return i;
}

}  // namespace

std::string StracePath() {
  for (const char* path : {"/usr/bin/strace", "/bin/strace"}) {
    if (::access(path, X_OK) == 0) return path;
  }
  return "";
}

std::vector<SystemCall> ListSystemCalls(const std::string& binary,
                                        const std::vector<std::string>& args,
                                        const std::string& workDir) {
  const std::string strace = StracePath();
  if (strace.empty()) return {};
  const TempDir listing;
  const std::string file = listing.File("calls.txt");
  const HeadlessRun run =
      RunHeadless(strace, "", StraceArguments({"-o", file}, binary, args), workDir);
  if (run.exitCode != 0) return {};
  return ParseListing(ReadFileBytes(file));
}

std::vector<SystemCall> CommitSteps(const std::vector<SystemCall>& calls) {
  const std::size_t first = FirstSync(calls);
  std::size_t last = first + 1;
  while (last < calls.size() && calls[last].name != "fsync") ++last;
  ++last;
  if (last >= calls.size() || calls[last].name != "close") return {};
  std::vector<SystemCall> steps;
  for (std::size_t i = first; i <= last; ++i) {
    if (!IsMemoryCall(calls[i].name)) steps.push_back(calls[i]);
  }
  return steps;
}

HeadlessRun RunWithSignalAt(const std::string& binary, const std::vector<std::string>& args,
                            const std::string& workDir, const SystemCall& call,
                            const std::string& signal) {
  const std::string injection =
      "inject=" + call.name + ":signal=" + signal + ":when=" + std::to_string(call.ordinal);
  return RunHeadless(StracePath(), "",
                     StraceArguments({"-o", "/dev/null", "-e", injection}, binary, args), workDir);
}

SignalledRun RunWithSignalAtStep(const std::string& binary, const std::vector<std::string>& args,
                                 const std::string& workDir, std::size_t step,
                                 const std::string& signal, const std::function<void()>& prepare) {
  SignalledRun signalled;
  for (int attempt = 0; attempt < kSignalAttempts && !signalled.landed; ++attempt) {
    prepare();
    const std::vector<SystemCall> steps = CommitSteps(ListSystemCalls(binary, args, workDir));
    if (step >= steps.size()) continue;
    signalled.call = steps[step];
    prepare();
    const TempDir listing;
    const std::string file = listing.File("calls.txt");
    const std::string injection = "inject=" + signalled.call.name + ":signal=" + signal +
                                  ":when=" + std::to_string(signalled.call.ordinal);
    signalled.run = RunHeadless(
        StracePath(), "", StraceArguments({"-o", file, "-e", injection}, binary, args), workDir);
    // Where the signal came: the call of that name and number, counted from the commit's start.
    const std::vector<SystemCall> calls = ParseListing(ReadFileBytes(file));
    std::size_t index = 0;
    for (std::size_t i = FirstSync(calls); i < calls.size(); ++i) {
      if (calls[i].name == signalled.call.name && calls[i].ordinal == signalled.call.ordinal) {
        signalled.landed = index == step;
        break;
      }
      if (!IsMemoryCall(calls[i].name)) ++index;
    }
  }
  return signalled;
}

bool SignalEachCommitStep(const std::string& binary, const std::vector<std::string>& args,
                          const std::string& workDir, const std::string& signal,
                          const std::function<void()>& prepare,
                          const std::function<void(std::size_t, const HeadlessRun&)>& check) {
  prepare();
  const std::vector<SystemCall> steps = CommitSteps(ListSystemCalls(binary, args, workDir));
  if (steps.empty()) return false;
  const auto hasStep = [&steps](const char* name) {
    return std::any_of(steps.begin(), steps.end(),
                       [name](const SystemCall& step) { return step.name == name; });
  };
  EXPECT_TRUE(hasStep("linkat") && hasStep("renameat")) << "not a replacing commit";
  for (std::size_t step = 0; step < steps.size(); ++step) {
    SCOPED_TRACE(steps[step].name + ", step " + std::to_string(step));
    const SignalledRun signalled =
        RunWithSignalAtStep(binary, args, workDir, step, signal, prepare);
    EXPECT_TRUE(signalled.landed) << "the signal never came at " << signalled.call.name;
    if (signalled.landed) check(step, signalled.run);
  }
  return true;
}

}  // namespace e2e
