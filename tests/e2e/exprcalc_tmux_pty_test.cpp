// exprcalc in a tmux window, a terminal with an alternate screen of its own: the window grows
// while the program runs, and after the end the shell's screen shows nothing of the frame.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness/headless.h"
#include "harness/program_wait.h"
#include "harness/pty.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kStatus = "vege : Progam vége";

// Runs a program to its end with standard output collected; its exit code and output, or nothing
// when it could not be started.
std::optional<std::pair<int, std::string>> RunCollecting(const std::vector<std::string>& argv) {
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<std::string> rest(argv.begin() + 1, argv.end());
    e2e::ExecChild(argv[0], rest, "");
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return std::make_pair(e2e::ExitStatusOf(status), text);
}

// A tmux server of its own (its socket in a temporary directory, no configuration file) with one
// 80x25 window.
class TmuxWindow {
 public:
  // Starts the server with `command` in the window; false when tmux cannot run here.
  bool Start(const std::string& command) {
    const auto started = Tmux({"new-session", "-d", "-x", "80", "-y", "25", "-s", "w", command});
    running_ = started && started->first == 0;
    return running_;
  }
  ~TmuxWindow() {
    if (running_) (void)Tmux({"kill-server"});
  }

  std::optional<std::pair<int, std::string>> Tmux(std::vector<std::string> args) const {
    args.insert(args.begin(),
                {"/usr/bin/tmux", "-S", socketDir_.File("socket"), "-f", "/dev/null"});
    return RunCollecting(args);
  }
  std::string Format(const std::string& format) const {
    const auto shown = Tmux({"display-message", "-p", "-t", "w", format});
    if (!shown) return {};
    std::string text = shown->second;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    const auto captured = Tmux({"capture-pane", "-p", "-t", "w"});
    if (!captured) return rows;
    std::istringstream lines(captured->second);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    return rows;
  }
  std::string Screen() const {
    std::string text;
    for (const std::string& row : Rows()) text += row + "\n";
    return text;
  }

 private:
  e2e::TempDir socketDir_;
  bool running_ = false;
};

template <typename Condition>
bool WaitUntil(Condition condition) {
  const auto end = Clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
  while (!condition()) {
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The only child of process `parent`, or -1.
int ChildOf(int parent) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                         "/children");
  int child = -1;
  children >> child;
  return child;
}

// The program's terminal: its standard input.
std::string TerminalOf(int pid) {
  return "/proc/" + std::to_string(pid) + "/fd/0";
}

// True when no typed byte waits for `pid` on its terminal.
bool InputTaken(int pid) {
  const int fd = open(TerminalOf(pid).c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  pollfd ready{fd, POLLIN, 0};
  const bool pending = poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN);
  close(fd);
  return !pending;
}

int RowsOf(int pid) {
  const int fd = open(TerminalOf(pid).c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  winsize size{};
  const int rows = ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_row : -1;
  close(fd);
  return rows;
}

// The program waits for a key with everything typed taken (tmux reads what it sends at once).
bool AtKeyWait(int pid) {
  return e2e::WaitsForInputForGood(pid, [pid] { return InputTaken(pid); });
}

TEST(ExprcalcTmux, AWindowThatGrewShowsTheShellsScreenAfterTheEnd) {
  const auto version = RunCollecting({"/usr/bin/tmux", "-V"});
  if (!version || version->first != 0) GTEST_SKIP() << "tmux cannot run here";
  e2e::TempDir dir;
  TmuxWindow window;
  // The shell's line, the program, then a process that keeps the window open.
  const std::string command = "cd '" + dir.path() +
                              "' && TERM=tmux-256color; export TERM; printf 'shell line\\n'; '" +
                              EXPRCALC_BIN + "'; exec sleep 600";
  if (!window.Start(command)) GTEST_SKIP() << "tmux cannot start a server here";

  ASSERT_TRUE(WaitUntil([&] { return window.Screen().find(kStatus) != std::string::npos; }))
      << window.Screen();
  const int shell = std::stoi(window.Format("#{pane_pid}"));
  int program = -1;
  ASSERT_TRUE(WaitUntil([&] { return (program = ChildOf(shell)) > 0 && AtKeyWait(program); }));

  ASSERT_EQ(window.Tmux({"resize-window", "-t", "w", "-x", "99", "-y", "33"})->first, 0);
  ASSERT_TRUE(WaitUntil([&] { return RowsOf(program) == 33; }));
  ASSERT_TRUE(WaitUntil([&] { return AtKeyWait(program); })) << "drawn again at 99x33";
  ASSERT_EQ(window.Tmux({"send-keys", "-t", "w", "vege", "Enter"})->first, 0);
  ASSERT_TRUE(WaitUntil([&] { return e2e::ProgramWaitOf(program).gone; }));
  ASSERT_TRUE(WaitUntil([&] { return window.Format("#{alternate_on}") == "0"; }));

  const std::vector<std::string> rows = window.Rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "shell line");
  for (std::size_t row = 1; row < rows.size(); ++row) {
    EXPECT_EQ(rows[row], "") << "row " << row + 1 << "\n" << window.Screen();
  }
}

}  // namespace
