// Writing a file so that it is never half written: the bytes go to a new file beside it, which
// takes the old file's place only once it is complete and on the disk. Every file the programs
// write whole goes through here.
#pragma once

#include <string>
#include <string_view>

namespace con {

// Writes all of `bytes` to the descriptor `fd`, going on after partial writes and interruptions.
// False when a write fails (errno tells why).
[[nodiscard]] bool WriteAll(int fd, std::string_view bytes);

// A file being written in the place of `path`. Open() creates it beside `path`; the caller writes
// through Descriptor(); Commit() puts it on the disk and in `path`'s place. Until then `path` is
// untouched, and a file that is never committed (Abandon(), the destructor, a failed step) leaves
// nothing behind.
class PendingFile {
 public:
  PendingFile() = default;
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  [[nodiscard]] bool Open(const std::string& path);
  int Descriptor() const { return fd_; }
  // Flushes the file to the disk, closes it and renames it over `path`. False when a step fails;
  // the new file is then removed and an existing file at `path` keeps its contents.
  [[nodiscard]] bool Commit();
  // Closes and removes the new file; `path` keeps what it had.
  void Abandon();
  // The system's reason for the last failure.
  const std::string& LastError() const { return reason_; }

 private:
  bool Fail();

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  std::string reason_;
};

// Writes `bytes` as the whole file `path` through a PendingFile. On failure the reason goes to
// `*reason` when it is given, and an existing file at `path` keeps its contents.
[[nodiscard]] bool WriteFileSafely(const std::string& path, std::string_view bytes,
                                   std::string* reason = nullptr);

}  // namespace con
