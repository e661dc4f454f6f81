// A token file being written ("lexKif.txt", "pfKif.txt"). Under a name that is free or holds a
// regular file, the lines go into a new file beside it (con::PendingFile), which takes the name
// only when Close() has found it complete: a run that fails or is given up half way leaves the old
// file as it was, or no file. Anything else of that name, a device such as /dev/null or a FIFO, is
// written to directly and never replaced.
#pragma once

#include <string>
#include <string_view>

#include "console/safe_write.h"

namespace exprlex {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // an open file that was never closed is abandoned
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens the file for writing from its start, empty. False when it cannot be: an existing file
  // the user may not write, a directory, a FIFO no process reads, a place where no file can be
  // made. The reason is in LastError().
  [[nodiscard]] bool Open(const std::string& name);
  bool IsOpen() const { return fd_ >= 0; }
  // Writes `bytes` and CR LF, through a buffer; false when a write fails.
  [[nodiscard]] bool WriteLine(std::string_view bytes);
  // Writes out the buffer and closes the file; a new file then takes its name. False when a step
  // fails: the old file of that name is then kept and the new one removed.
  [[nodiscard]] bool Close();

  const std::string& Name() const { return name_; }
  const std::string& LastError() const { return reason_; }

 private:
  bool Flush();
  bool Fail(int error);
  void Abandon();

  std::string name_;
  con::PendingFile pending_;
  bool direct_ = false;  // written in place: not a regular file
  int fd_ = -1;
  std::string buffer_;
  std::string reason_;
};

}  // namespace exprlex
