// Writing a work file so that it is never half written: the lines go to a new file with no name
// beside it, which replaces the work file only once it is complete and on the disk, keeping the old
// file's mode and owner. A work file the user may not write is left as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "real6/real6.h"

namespace calc {

// A work file's bytes, built line by line in one buffer: every line ends with CR LF.
class WorkFileText {
 public:
  // Makes room for `lines` lines of numbers, so that appending them allocates nothing more.
  void Reserve(std::size_t lines) { bytes_.reserve(lines * (r6::kScientificWidth + 2)); }
  void AppendLine(std::string_view line) { bytes_.append(line).append("\r\n"); }
  // A number in the 17-character form.
  void AppendNumber(const r6::DecimalDigits& digits) {
    char line[r6::kScientificWidth + 2];
    r6::WriteScientific(line, digits);
    line[r6::kScientificWidth] = '\r';
    line[r6::kScientificWidth + 1] = '\n';
    bytes_.append(line, sizeof line);
  }
  std::string_view Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Writes `text` as the file `path`, through con::WriteFileSafely: false when any step fails (the
// system's reason then goes to `*reason` when given), and an existing file at `path` then keeps
// its contents (except when only the directory sync after the rename fails: the new file is then
// in place).
[[nodiscard]] bool WriteWorkFile(const std::string& path, const WorkFileText& text,
                                 std::string* reason = nullptr);

}  // namespace calc
