// Writing a token file through a pending file, with a buffer in front of its descriptor.
#include "exprlex/output_file.h"

#include <cerrno>
#include <cstring>

#include "system/messages.h"

namespace exprlex {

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
  constexpr std::string_view kLineEnd = "\r\n";
  if (bytes.size() + kLineEnd.size() > buffer_.size() - used_) {
    if (!Flush()) return false;
    // A line longer than the whole buffer goes out on its own.
    if (bytes.size() + kLineEnd.size() > buffer_.size())
      return (con::WriteAll(pending_.Descriptor(), bytes) &&
              con::WriteAll(pending_.Descriptor(), kLineEnd)) ||
             Fail();
  }
  std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
  std::memcpy(buffer_.data() + used_, kLineEnd.data(), kLineEnd.size());
  used_ += kLineEnd.size();
  return true;
}

bool OutputFile::Close() {
  if (!IsOpen()) return true;
  if (!Flush()) return false;
  if (pending_.Commit()) return true;
  reason_ = pending_.LastError();
  return false;
}

bool OutputFile::Flush() {
  if (con::WriteAll(pending_.Descriptor(), std::string_view(buffer_.data(), used_))) {
    used_ = 0;
    return true;
  }
  return Fail();
}

bool OutputFile::Fail() {
  reason_ = con::SystemErrorText(errno);
  Abandon();
  return false;
}

void OutputFile::Abandon() {
  pending_.Abandon();
  used_ = 0;
}

}  // namespace exprlex
