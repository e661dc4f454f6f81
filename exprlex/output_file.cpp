// Writing a token file through a pending file, with a buffer in front of its descriptor.
#include "exprlex/output_file.h"

#include <cerrno>
#include <cstring>

#include "system/messages.h"

namespace exprlex {
namespace {

constexpr std::size_t kBufferBytes = 8192;

}  // namespace

bool OutputFile::Open(const std::string& name) {
  Abandon();
  name_ = name;
  if (pending_.Open(name)) return true;
  reason_ = pending_.LastError();
  return false;
}

bool OutputFile::WriteLine(std::string_view bytes) {
  if (!IsOpen()) {
    reason_ = con::SystemErrorText(EBADF);
    return false;
  }
  buffer_.append(bytes);
  buffer_.append("\r\n");
  return buffer_.size() < kBufferBytes || Flush();
}

bool OutputFile::Close() {
  if (!IsOpen()) return true;
  if (!Flush()) return false;
  if (pending_.Commit()) return true;
  reason_ = pending_.LastError();
  return false;
}

bool OutputFile::Flush() {
  if (con::WriteAll(pending_.Descriptor(), buffer_)) {
    buffer_.clear();
    return true;
  }
  reason_ = con::SystemErrorText(errno);
  Abandon();
  return false;
}

void OutputFile::Abandon() {
  pending_.Abandon();
  buffer_.clear();
}

}  // namespace exprlex
