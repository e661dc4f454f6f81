// Spawns each of several commands directly (posix_spawn, no shell), one after the other in turn,
// for a number of rounds, and prints each command's median and mean wall time per run, the ratio
// of its median to the first command's, and the median and quartiles of its per-round ratios to
// the first command (each round's pair measured under the same load). Each round starts with the
// next command, and every other cycle of rounds goes through them backwards, so that with two or
// three commands each runs after every other equally often (a long one, as bc, leaves the caches
// cold for whichever follows it). Standard input is /dev/null unless a word "<file" names a file
// for it; standard output and error go to /dev/null; a command that does not exit 0 stops the
// measurement. A word ">file" sends standard output to that file instead, made or emptied for
// each run (as a shell's redirection does), and ">|" to a pipe that the spawner drains as the
// command writes (its reading is part of the run's time).
//
//   spawn_interleaved RUNS 'label:path arg... [<file] [>file|>|]' 'label:path arg...' ...
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kPipe = "|";

struct Command {
  std::string label;
  std::vector<std::string> words;
  std::string input = "/dev/null";
  std::string output = "/dev/null";  // kPipe: a pipe the spawner drains
  std::vector<double> microseconds;
};

Command ParseCommand(const std::string& text) {
  Command command;
  const std::size_t colon = text.find(':');
  command.label = text.substr(0, colon);
  std::istringstream words(text.substr(colon + 1));
  for (std::string word; words >> word;) {
    if (word.size() > 1 && word.front() == '<') {
      command.input = word.substr(1);
    } else if (word.size() > 1 && word.front() == '>') {
      command.output = word.substr(1);
    } else {
      command.words.push_back(word);
    }
  }
  return command;
}

// One run of the command; its wall time in microseconds, or a negative value on failure.
double RunOnce(const Command& command) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, command.input.c_str(), O_RDONLY, 0);
  const bool piped = command.output == kPipe;
  int pipeEnds[2] = {-1, -1};
  if (piped) {
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, command.output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& word : command.words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (piped) {
    close(pipeEnds[1]);
    static char drain[1 << 16];
    while (read(pipeEnds[0], drain, sizeof drain) > 0) {
    }
    close(pipeEnds[0]);
  }
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::micro>(end - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The value a quarter (0.25) or three quarters (0.75) of the way through the sorted values.
double Quantile(std::vector<double> values, double where) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(where * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: spawn_interleaved RUNS 'label:path arg...' ...\n");
    return 64;
  }
  const int runs = std::atoi(argv[1]);
  std::vector<Command> commands;
  for (int i = 2; i < argc; ++i) commands.push_back(ParseCommand(argv[i]));

  for (Command& command : commands) (void)RunOnce(command);  // warm the caches
  // Each round starts with the next command, so that none always runs after the same one (a
  // long command leaves the caches colder for whichever follows it); every other cycle of
  // rounds takes the commands backwards, as a forward rotation alone would put the first of
  // three after the third in two rounds of three.
  const std::size_t count = commands.size();
  for (int run = 0; run < runs; ++run) {
    const bool backwards = (static_cast<std::size_t>(run) / count) % 2 == 1;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t turn = (static_cast<std::size_t>(run) + k) % count;
      Command& command = commands[backwards ? count - 1 - turn : turn];
      const double time = RunOnce(command);
      if (time < 0) {
        std::fprintf(stderr, "%s failed\n", command.label.c_str());
        return 1;
      }
      command.microseconds.push_back(time);
    }
  }

  const std::vector<double>& first = commands.front().microseconds;
  const double base = Median(first);
  std::printf("%-12s %12s %12s %10s %12s %14s\n", "command", "median us", "mean us", "x first",
              "pairs x first", "pairs q1-q3");
  for (const Command& command : commands) {
    const double median = Median(command.microseconds);
    double sum = 0;
    std::vector<double> ratios;
    for (std::size_t run = 0; run < command.microseconds.size(); ++run) {
      sum += command.microseconds[run];
      ratios.push_back(command.microseconds[run] / first[run]);
    }
    std::printf("%-12s %12.1f %12.1f %10.2f %12.2f %9.2f-%.2f\n", command.label.c_str(), median,
                sum / static_cast<double>(command.microseconds.size()), median / base,
                Median(ratios), Quantile(ratios, 0.25), Quantile(ratios, 0.75));
  }
  return 0;
}
