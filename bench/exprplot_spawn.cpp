// Times whole processes, interleaved: every round runs each command once, in turn, so that a
// change in the machine's load falls on all of them alike. Each command is spawned directly (no
// shell) with its standard input from a file and its output to /dev/null.
//
//   exprplot_spawn ROUNDS NAME INPUT PROGRAM ARGS... [-- NAME INPUT PROGRAM ARGS...]...
//
// Prints, per command, the mean and the lowest wall time of a run in milliseconds.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
  std::string name;
  std::string input;
  std::vector<std::string> argv;
  std::vector<double> milliseconds;
};

double RunOnce(const Command& command) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, command.input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& arg : command.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed (status %d)\n", command.name.c_str(), status);
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s ROUNDS NAME INPUT PROGRAM ARGS... [-- ...]\n", argv[0]);
    return 64;
  }
  const int rounds = std::atoi(argv[1]);
  std::vector<Command> commands(1);
  for (int k = 2; k < argc; ++k) {
    const std::string word = argv[k];
    if (word == "--") {
      commands.emplace_back();
    } else if (commands.back().name.empty()) {
      commands.back().name = word;
    } else if (commands.back().input.empty()) {
      commands.back().input = word;
    } else {
      commands.back().argv.push_back(word);
    }
  }
  for (Command& command : commands) RunOnce(command);  // warm the caches
  for (int round = 0; round < rounds; ++round) {
    for (Command& command : commands) command.milliseconds.push_back(RunOnce(command));
  }
  for (const Command& command : commands) {
    double sum = 0;
    for (const double ms : command.milliseconds) sum += ms;
    std::printf("%-34s mean %8.3f ms   lowest %8.3f ms\n", command.name.c_str(), sum / rounds,
                *std::min_element(command.milliseconds.begin(), command.milliseconds.end()));
  }
  return 0;
}
