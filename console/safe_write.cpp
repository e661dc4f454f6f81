// The safe replacement of a file, on POSIX calls: mkstemp, write, fsync, close, rename.
#include "console/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace con {

namespace {

// mkstemp makes the file readable by its owner only; the files are read by other programs, so a
// new one gets the mode a newly created file would have under the current umask.
bool SetCreationMode(int fd) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return ::fchmod(fd, 0666 & ~mask) == 0;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

PendingFile::~PendingFile() {
  Abandon();
}

bool PendingFile::Fail() {
  reason_ = std::strerror(errno);
  Abandon();
  return false;
}

bool PendingFile::Open(const std::string& path) {
  Abandon();
  path_ = path;
  temporary_ = path + ".XXXXXX";
  fd_ = ::mkstemp(temporary_.data());
  if (fd_ < 0) {
    reason_ = std::strerror(errno);
    temporary_.clear();
    return false;
  }
  if (!SetCreationMode(fd_)) return Fail();
  return true;
}

bool PendingFile::Commit() {
  if (fd_ < 0) {
    reason_ = "file not open";
    return false;
  }
  if (::fsync(fd_) != 0) return Fail();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return Fail();
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) return Fail();
  temporary_.clear();
  return true;
}

void PendingFile::Abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}

bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string* reason) {
  PendingFile file;
  std::string why;
  if (!file.Open(path)) {
    why = file.LastError();
  } else if (!WriteAll(file.Descriptor(), bytes)) {
    why = std::strerror(errno);  // the destructor removes the new file
  } else if (!file.Commit()) {
    why = file.LastError();
  } else {
    return true;
  }
  if (reason) *reason = why;
  return false;
}

}  // namespace con
