// Writing a work file so that it is never half written: the lines go to a new file with no name
// beside it, which replaces the work file only once it is complete and on the disk, keeping the old
// file's mode and owner. A work file the user may not write is left as it is.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "real6/real6.h"

namespace calc {

// A work file's bytes, built line by line in one buffer: every line ends with CR LF. Each line is
// written straight into the buffer's room, which is never filled beforehand.
class WorkFileText {
 public:
  WorkFileText() = default;
  WorkFileText(WorkFileText&& other) noexcept
      : bytes_(std::move(other.bytes_)),
        size_(std::exchange(other.size_, 0)),
        room_(std::exchange(other.room_, 0)) {}
  WorkFileText& operator=(WorkFileText&& other) noexcept {
    bytes_ = std::move(other.bytes_);
    size_ = std::exchange(other.size_, 0);
    room_ = std::exchange(other.room_, 0);
    return *this;
  }

  // Makes room for `lines` lines of numbers, so that appending them allocates nothing more.
  void Reserve(std::size_t lines) {
    if (lines * kNumberLine > room_) Grow(lines * kNumberLine);
  }
  void AppendLine(std::string_view line) {
    char* const at = Extend(line.size() + 2);
    std::memcpy(at, line.data(), line.size());
    at[line.size()] = '\r';
    at[line.size() + 1] = '\n';
  }
  // A number in the 17-character form.
  void AppendNumber(const r6::DecimalDigits& digits) {
    char* const at = Extend(kNumberLine);
    r6::WriteScientific(at, digits);
    at[r6::kScientificWidth] = '\r';
    at[r6::kScientificWidth + 1] = '\n';
  }
  std::string_view Bytes() const { return {bytes_.get(), size_}; }

 private:
  static constexpr std::size_t kNumberLine = r6::kScientificWidth + 2;

  // The next `length` bytes at the end, for the caller to write.
  char* Extend(std::size_t length) {
    if (room_ - size_ < length) Grow(size_ + length);
    char* const at = bytes_.get() + size_;
    size_ += length;
    return at;
  }
  // Moves the bytes into room for `least` bytes at least, twice the room before when that is more.
  void Grow(std::size_t least);

  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;  // bytes written
  std::size_t room_ = 0;  // of bytes_
};

// Writes `text` as the file `path`, through con::WriteFileSafely: false when any step fails (the
// system's reason then goes to `*reason` when given), and an existing file at `path` then keeps
// its contents (except when only the directory sync after the rename fails: the new file is then
// in place).
[[nodiscard]] bool WriteWorkFile(const std::string& path, const WorkFileText& text,
                                 std::string* reason = nullptr);

}  // namespace calc
