// The process's first step: closed standard descriptors get /dev/null, open ones are kept, and a
// file opened afterwards never gets the number of a standard descriptor.
#include "system/process_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool IsNullDevice(int fd) {
  struct stat device {
  }, null{};
  return fstat(fd, &device) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(device.st_mode) &&
         device.st_rdev == null.st_rdev;
}

// In a child: closes the descriptors in `closedMask` (bit n for descriptor n) after giving the
// others a pipe, runs PrepareProcess() and reports what it finds as the exit code: 0 when every
// closed one is /dev/null, every other still the pipe, and the next open file gets 3 or above.
int CheckInChild(unsigned closedMask) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int ends[2];
    if (pipe(ends) != 0) _exit(10);
    for (int fd = 0; fd <= 2; ++fd) {
      if (dup2(ends[fd == 0 ? 0 : 1], fd) < 0) _exit(11);
    }
    close(ends[0]);
    close(ends[1]);
    for (int fd = 0; fd <= 2; ++fd) {
      if (closedMask & (1u << fd)) close(fd);
    }
    con::PrepareProcess();
    for (int fd = 0; fd <= 2; ++fd) {
      const bool closed = closedMask & (1u << fd);
      if (closed != IsNullDevice(fd)) _exit(20 + fd);
      if (fcntl(fd, F_GETFD) == -1) _exit(30 + fd);
    }
    const int next = open("/dev/zero", O_RDONLY);
    _exit(next >= 3 ? 0 : 40);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PrepareProcess, GivesEveryClosedStandardDescriptorTheNullDevice) {
  for (unsigned mask = 0; mask < 8; ++mask) {
    SCOPED_TRACE(mask);
    EXPECT_EQ(CheckInChild(mask), 0);
  }
}

}  // namespace
