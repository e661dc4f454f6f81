// Writing a token file: through a pending file for regular files, in place for anything else.
#include "exprlex/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/file_probe.h"

namespace exprlex {
namespace {

constexpr std::size_t kBufferBytes = 8192;

}  // namespace

OutputFile::~OutputFile() {
  Abandon();
}

bool OutputFile::Fail(int error) {
  reason_ = std::strerror(error);
  Abandon();
  return false;
}

void OutputFile::Abandon() {
  if (direct_ && fd_ >= 0) ::close(fd_);
  pending_.Abandon();
  fd_ = -1;
  direct_ = false;
  buffer_.clear();
}

bool OutputFile::Open(const std::string& name) {
  Abandon();
  name_ = name;
  struct stat info {};
  const bool exists = ::stat(name.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return Fail(EISDIR);
  if (exists && !S_ISREG(info.st_mode)) {
    fd_ = con::OpenWithoutWaiting(name, O_WRONLY);
    if (fd_ < 0) return Fail(errno);
    direct_ = true;
    return true;
  }
  // Opening it for writing would be refused, so replacing it is too.
  if (exists && ::access(name.c_str(), W_OK) != 0) return Fail(errno);
  if (!pending_.Open(name)) {
    reason_ = pending_.LastError();
    return false;
  }
  fd_ = pending_.Descriptor();
  return true;
}

bool OutputFile::Flush() {
  if (!con::WriteAll(fd_, buffer_)) return Fail(errno);
  buffer_.clear();
  return true;
}

bool OutputFile::WriteLine(std::string_view bytes) {
  if (fd_ < 0) {
    reason_ = "file not open for writing";
    return false;
  }
  buffer_.append(bytes);
  buffer_.append("\r\n");
  return buffer_.size() < kBufferBytes || Flush();
}

bool OutputFile::Close() {
  if (fd_ < 0) return true;
  if (!Flush()) return false;
  if (direct_) {
    const int fd = fd_;
    fd_ = -1;
    direct_ = false;
    if (::close(fd) != 0) return Fail(errno);
    return true;
  }
  fd_ = -1;
  if (!pending_.Commit()) {
    reason_ = pending_.LastError();
    return false;
  }
  return true;
}

}  // namespace exprlex
