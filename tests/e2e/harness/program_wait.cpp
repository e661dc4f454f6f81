// Reading a process's wait from /proc.
#include "harness/program_wait.h"

#include <sys/syscall.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

namespace e2e {
namespace {

std::string FirstLineOf(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

}  // namespace

ProgramWait ProgramWaitOf(int pid) {
  ProgramWait wait;
  const std::string dir = "/proc/" + std::to_string(pid) + "/";
  std::ifstream status(dir + "status");
  std::string line;
  char state = 0;
  while (std::getline(status, line)) {
    if (line.rfind("State:", 0) == 0 && line.size() > 7) state = line[7];
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) wait.sleeps = std::stol(line.substr(24));
  }
  if (state == 0 || state == 'Z' || state == 'X') {
    wait.gone = true;
    return wait;
  }
  if (state != 'S') return wait;
  // "number arguments... stack-pointer program-counter" while in a system call; the arguments
  // say poll()'s time limit. Where the file may not be read, the kernel function it sleeps in.
  std::istringstream call(FirstLineOf(dir + "syscall"));
  long number = -1;
  if (call >> number) {
    std::array<unsigned long, 3> args{};
    for (unsigned long& arg : args) call >> std::hex >> arg;
#ifdef SYS_poll
    if (number == SYS_poll) {
      wait.polling = true;
      wait.limit = static_cast<int>(args[2] & 0xFFFFFFFFu) < 0 ? -1 : 1;
    }
#endif
    if (number == SYS_ppoll) {
      wait.polling = true;
      wait.limit = args[2] == 0 ? -1 : 1;  // a null time limit: none
    }
    return wait;
  }
  wait.polling = FirstLineOf(dir + "wchan").find("poll") != std::string::npos;
  return wait;
}

}  // namespace e2e
