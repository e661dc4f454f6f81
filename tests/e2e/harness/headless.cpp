// Headless runs: fork, exec with three pipes, feed the input while collecting both outputs.
#include "harness/headless.h"

#include "harness/program_wait.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace e2e {
namespace {

// Starts a program with its standard channels on pipes and pumps them with poll, either in one
// call that feeds fixed input and reaps the child, or as a session whose caller sends keys and
// awaits dumps step by step. Both ways share StartPipedChild and ReadReadyOutputs and mark a
// closed descriptor with -1, which poll skips. A session's Wait reaps the child; the destructor
// kills and reaps one that Wait has not.
constexpr int kTimeoutMs = 20000;

// A started child's process id and our ends of its three standard channels.
struct PipedChild {
  pid_t pid;
  int input, output, error;
};

// Forks and runs `binary` with its standard input, output and error on pipes. The test ignores
// SIGPIPE, so that a program that ends before reading all its input does not take it down; the
// child gets the default action back.
PipedChild StartPipedChild(const std::string& binary, const std::vector<std::string>& args,
                           const std::string& workDir, const Environment& environment) {
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  // With O_CLOEXEC only the dup2 copies survive exec. A child that kept in[1] would hold its own
  // input open and never see its end.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    signal(SIGPIPE, SIG_DFL);
    PrepareChildEnvironment(environment);
    ExecChild(binary, args, workDir);
  }
  // While the parent held out[1] or err[1], reading those pipes would never reach the end after
  // the child exits.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  return {pid, in[1], out[0], err[0]};
}

// Appends what the child's outputs have ready (`fds[0]` and `fds[1]`, as polled) to `out` and
// `err`; an output at its end, or failing, is closed and set to -1.
void ReadReadyOutputs(const pollfd* fds, int& outputFd, int& errorFd, std::string& out,
                      std::string& err) {
  char buffer[65536];
  for (int i = 0; i < 2; ++i) {
    int& fd = i == 0 ? outputFd : errorFd;
    // An ended output with nothing left may report POLLHUP without POLLIN; the read then returns 0
    // and the descriptor is closed.
    if (fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      (i == 0 ? out : err).append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      close(fd);
      fd = -1;
    }
  }
}

}  // namespace

// For example, exit code 64 gives 64, and death by SIGKILL (9) gives 137.
int ExitStatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

void PrepareChildEnvironment(const Environment& environment) {
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("LANGUAGE");
  // Applied after the pinning, so an entry for LC_ALL or LANGUAGE wins.
  for (const auto& [name, value] : environment) {
    if (value.empty())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
}

[[noreturn]] void ExecChild(const std::string& binary, const std::vector<std::string>& args,
                            const std::string& workDir) {
  // The directory changes before execv, so a relative `binary` is looked up from `workDir`.
  if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(127);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(binary.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(binary.c_str(), argv.data());
  // _exit skips the exit handlers and stdio buffers the child inherited from the test process.
  _exit(127);
}

HeadlessRun RunHeadless(const std::string& binary, std::string_view input,
                        const std::vector<std::string>& args, const std::string& workDir,
                        const Environment& environment) {
  const PipedChild child = StartPipedChild(binary, args, workDir, environment);
  const pid_t pid = child.pid;
  // A blocking write to a full pipe could deadlock with a child itself stuck on a full output, and
  // the deadline would go unchecked.
  fcntl(child.input, F_SETFL, O_NONBLOCK);

  HeadlessRun run;
  std::size_t fed = 0;
  int toChild = child.input;
  if (input.empty()) {
    close(toChild);
    toChild = -1;
  }
  int fromOut = child.output, fromErr = child.error;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
  bool killed = false;
  // Runs until both outputs end, not until the child exits; the waitpid loop below handles a child
  // that closes them and runs on.
  while (fromOut >= 0 || fromErr >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
    pollfd fds[3] = {{fromOut, POLLIN, 0}, {fromErr, POLLIN, 0}, {toChild, POLLOUT, 0}};
    if (poll(fds, 3, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    ReadReadyOutputs(fds, fromOut, fromErr, run.out, run.err);
    if (toChild >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(toChild, input.data() + fed, input.size() - fed);
      if (n > 0) fed += static_cast<std::size_t>(n);
      // If the pipe takes 4096 of 10000 bytes, the next write offers the other 5904. A full pipe
      // (EAGAIN) is retried; a child that stopped reading gives EPIPE, and feeding ends.
      if (fed == input.size() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        close(toChild);
        toChild = -1;
      }
    }
  }
  for (int fd : {toChild, fromOut, fromErr}) {
    if (fd >= 0) close(fd);
  }
  int status = 0;
  for (;;) {
    // Polls until the deadline so that a lingering child can still be killed; after SIGKILL a
    // blocking wait is enough.
    const pid_t done = waitpid(pid, &status, killed ? 0 : WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) break;
    if (done == 0 && std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      killed = true;
    } else if (done == 0) {
      usleep(1000);
    }
  }
  run.exitCode = ExitStatusOf(status);
  if (killed) run.err += "\n[harness: killed after 20 s]\n";
  run.dumps = SplitDumps(run.out);
  return run;
}

}  // namespace e2e

namespace e2e {

HeadlessSession::HeadlessSession(const std::string& binary, const std::vector<std::string>& args,
                                 const std::string& workDir, const Environment& environment) {
  const PipedChild child = StartPipedChild(binary, args, workDir, environment);
  pid_ = child.pid;
  inputFd_ = child.input;
  outputFd_ = child.output;
  errorFd_ = child.error;
}

HeadlessSession::~HeadlessSession() {
  // A reaped process id may be reused, so it must not be signalled once Wait has set ended_.
  if (!ended_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
  }
  for (int fd : {inputFd_, outputFd_, errorFd_}) {
    if (fd >= 0) close(fd);
  }
}

void HeadlessSession::Send(std::string_view keys) {
  while (!keys.empty() && inputFd_ >= 0) {
    const ssize_t n = write(inputFd_, keys.data(), keys.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    keys.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool HeadlessSession::ReadOnce(int timeoutMs) {
  pollfd fds[2] = {{outputFd_, POLLIN, 0}, {errorFd_, POLLIN, 0}};
  if (outputFd_ < 0 && errorFd_ < 0) return false;
  // True here does not mean that something arrived; callers compare the sizes of out_ and err_
  // before and after.
  if (poll(fds, 2, timeoutMs) <= 0) return true;
  ReadReadyOutputs(fds, outputFd_, errorFd_, out_, err_);
  return true;
}

bool HeadlessSession::WaitForDumps(std::size_t count, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The count covers all output since the start: after waiting for 2 dumps, waiting for one more
  // means asking for 3.
  while (SplitDumps(out_).size() < count) {
    if (outputFd_ < 0 || std::chrono::steady_clock::now() >= deadline) return false;
    const std::size_t had = out_.size() + err_.size();
    ReadOnce(50);
    // Only a round that brought nothing leads to the check whether the program is waiting for
    // input.
    if (out_.size() + err_.size() == had &&
        WaitsForInputForGood(pid_, [this] { return Drained(); })) {
      // Drained may itself have read the missing dumps during that check, so they are counted
      // again.
      if (SplitDumps(out_).size() >= count) return true;
      std::cerr << "[harness: the program waits for a key after " << SplitDumps(out_).size()
                << " dumps of the " << count << " awaited; its standard output ends:]\n"
                << out_.substr(out_.size() - std::min<std::size_t>(out_.size(), 2500)) << "\n";
      return false;
    }
  }
  return true;
}

bool HeadlessSession::Drained() {
  int unread = 0;
  // FIONREAD on the pipe tells how many sent bytes the program has not yet read.
  if (inputFd_ >= 0 && (ioctl(inputFd_, FIONREAD, &unread) != 0 || unread > 0)) return false;
  const std::size_t had = out_.size() + err_.size();
  ReadOnce(0);
  return out_.size() + err_.size() == had;
}

void HeadlessSession::Signal(int signal) {
  kill(pid_, signal);
}

void HeadlessSession::CloseInput() {
  if (inputFd_ >= 0) close(inputFd_);
  // The -1 turns a later Send into a no-op and keeps the destructor from closing the descriptor
  // twice.
  inputFd_ = -1;
}

int HeadlessSession::Wait(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The outputs are drained first, since a child blocked on a full pipe would never exit. The
  // input stays open, so a program that reads to its end needs CloseInput before this.
  while (outputFd_ >= 0 || errorFd_ >= 0) {
    if (std::chrono::steady_clock::now() >= deadline) break;
    ReadOnce(50);
  }
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      ended_ = true;
      return status;
    }
    if (done < 0 && errno != EINTR) return -1;
    // ended_ stays false here, which leaves killing and reaping to the destructor.
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    usleep(1000);
  }
}

std::string RepeatedKeys(std::string_view keys, int count) {
  std::string repeated;
  for (int i = 0; i < count; ++i) repeated += keys;
  return repeated;
}

}  // namespace e2e
