// Non-blocking opens: O_NONBLOCK while opening, cleared afterwards; for a FIFO being read, one
// non-blocking read tells a writer (EAGAIN, or bytes) from none (the end of the file at once).
#include "system/file_probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace con {
namespace {

constexpr std::size_t kReadAheadBytes = 4096;

// Clears O_NONBLOCK, so reads and writes wait as usual; closes `fd` and returns -1 on failure.
int MakeBlocking(int fd) {
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0) return fd;
  const int error = errno;
  ::close(fd);
  errno = error;
  return -1;
}

int OpenNonBlocking(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool IsFifo(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

// Reads what a FIFO holds now, without waiting. False (errno ENXIO) when it holds nothing and no
// process has it open for writing: reading it would only ever give its end.
bool HasWriterOrBytes(int fd, std::string& readAhead) {
  char bytes[kReadAheadBytes];
  ssize_t n;
  do {
    n = ::read(fd, bytes, sizeof bytes);
  } while (n < 0 && errno == EINTR);
  if (n > 0) {
    readAhead.append(bytes, static_cast<std::size_t>(n));
    return true;
  }
  if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
  errno = ENXIO;
  return false;
}

}  // namespace

Presence ProbeFile(const std::string& path) {
  const int fd = OpenNonBlocking(path, O_RDONLY, 0);
  if (fd >= 0) {
    struct stat info {};
    const bool directory = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    ::close(fd);
    return directory ? Presence::psRefused : Presence::psOpens;
  }
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? Presence::psRefused : Presence::psMissing;
}

int OpenWithoutWaiting(const std::string& path, int flags, mode_t mode) {
  const int fd = OpenNonBlocking(path, flags, mode);
  return fd < 0 ? -1 : MakeBlocking(fd);
}

int OpenForReadingWithoutWaiting(const std::string& path, std::string& readAhead) {
  const int fd = OpenNonBlocking(path, O_RDONLY, 0);
  if (fd < 0) return -1;
  if (IsFifo(fd) && !HasWriterOrBytes(fd, readAhead)) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return MakeBlocking(fd);
}

}  // namespace con
