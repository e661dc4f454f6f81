// A token file being written ("lexKif.txt", "pfKif.txt") through the safe writing of
// con::PendingFile: the lines go into a new file that takes the name only when Close() has found it
// complete, so a run that fails or is given up half way leaves the old file as it was, or no file.
// A device such as /dev/null or a FIFO is written in place, never replaced.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "system/safe_write.h"

namespace exprlex {

class OutputFile {
 public:
  // Opens the file for writing from its start, empty. False when it cannot be: a file the user may
  // not write, a directory, a FIFO that no process reads, a place where no file can be made. The
  // reason is in LastError().
  [[nodiscard]] bool Open(const std::string& name);
  bool IsOpen() const { return pending_.Descriptor() >= 0; }
  // Writes `bytes` and CR LF, through a buffer; false when a write fails (the new file is then
  // given up).
  [[nodiscard]] bool WriteLine(std::string_view bytes);
  // Writes out the buffer and puts the file in its name's place. False when a step fails; the old
  // file of that name is then kept (see con::PendingFile::Commit for a failed directory sync).
  [[nodiscard]] bool Close();

  const std::string& Name() const { return name_; }
  const std::string& LastError() const { return reason_; }

 private:
  bool Flush();
  // Takes errno as the reason and gives the new file up; false.
  bool Fail();
  void Abandon();

  std::string name_;
  con::PendingFile pending_;  // abandons a file never closed when the OutputFile goes
  // The lines not yet written: a fixed array, as a stage writes millions of short lines.
  std::array<char, 8192> buffer_;
  std::size_t used_ = 0;
  std::string reason_;
};

}  // namespace exprlex
