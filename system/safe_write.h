// Writing a file so that it is never half written: the bytes go to a new file with no name in the
// target's directory, which takes the old file's place only once it is complete and on the disk,
// with the old file's mode, owner and group. Every file the programs write whole goes through here.
#pragma once

#include <limits.h>
#include <sys/types.h>
#include <time.h>

#include <atomic>
#include <string>
#include <string_view>

namespace con {

// Writes all of `bytes` to the descriptor `fd`, going on after partial writes and interruptions.
// False when a write fails (errno tells why).
[[nodiscard]] bool WriteAll(int fd, std::string_view bytes);

// Removes every temporary name a PendingFile has on the disk at this moment (a file written where
// the file system cannot hold a file with no name, or the instant between linking a complete file
// and renaming it into place). Async-signal-safe: it allocates nothing, keeps errno, and only
// reads fixed buffers and calls unlinkat, so signal handlers and the end sequence may call it at
// any point. The PendingFile whose name it removed fails its Commit() and leaves the old file.
void RemovePendingFileNames();

namespace detail {
// A temporary name of a PendingFile, listed where RemovePendingFileNames finds it. `directory` is
// the descriptor of the directory holding `text`, or -1 while no name exists.
struct TemporaryName {
  std::atomic<TemporaryName*> next{nullptr};
  std::atomic<int> directory{-1};
  char text[NAME_MAX + 1] = {};
};
}  // namespace detail

// A file being written in the place of `path`.
//
// Open() checks that `path` may be replaced (a file the process may not write, or one with no
// write bit at all, is refused with EACCES; a directory with EISDIR), opens `path`'s directory and
// creates the new file there with no name (O_TMPFILE), giving it the old file's mode, owner and
// group (the owner and group only as far as the process may set them), or 0666 & ~umask when
// there is no old file. Where the file system has no unnamed files, the new file gets a temporary
// name beside `path` for the time of the writing. A symbolic link at `path` is followed: the file
// it names is replaced and the link kept; a link whose target does not exist (dangling) is
// refused, as is a loop of links, so a link never has a file made for it. A FIFO or device at
// `path` cannot be replaced and is written in place (opened without waiting for a reader: ENXIO
// when there is none).
//
// The caller writes through Descriptor(); Commit() syncs the file, links it into the directory
// (under `path` itself when there was no old file, otherwise under a temporary name that is at
// once renamed over `path`) and syncs the directory. Where the system lets the unnamed file be
// linked neither from its descriptor nor through /proc, its bytes are copied into a file under a
// temporary name, which then takes the same course. From the link to the directory sync every
// signal but those of a faulting instruction is held off, so a signal that comes meanwhile takes
// effect once the file is in place and the temporary name gone. Until the rename `path` is
// untouched, and a file that is never committed (Abandon(), the destructor, a failed step, a
// signal handler calling RemovePendingFileNames) leaves nothing behind. Not movable: the object's
// name is listed.
//
// A temporary name is `path`'s last component (shortened to fit when very long), ".pending-" and
// 16 lowercase hexadecimal digits from getrandom(2): "munka1.tmp.pending-3f09c2a17be4d586". Only
// SIGKILL (or a power loss) between the link and the rename leaves one behind; a commit into the
// same directory under the same name removes such a leftover, a regular file with one link whose
// status last changed before the program started.
class PendingFile {
 public:
  PendingFile();
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  [[nodiscard]] bool Open(const std::string& path);
  int Descriptor() const { return fd_; }
  // Puts the file on the disk and in `path`'s place. False when a step fails: up to the rename,
  // the new file is then removed and an existing file at `path` keeps its contents; when only the
  // directory sync fails the new file stays in place (InPlace()) and the failure is reported.
  [[nodiscard]] bool Commit();
  // Closes and removes the new file; `path` keeps what it had.
  void Abandon();
  // The reason for the last failure, as the system words it.
  const std::string& LastError() const { return reason_; }
  // After a failed Commit(): whether the new file had already taken `path`'s place.
  bool InPlace() const { return inPlace_; }

 private:
  bool Fail();
  bool Refuse(const char* reason);
  bool CheckReplaceable();
  bool CreateNamedFile();
  bool KeepOldAttributes();
  bool LinkIntoDirectory();
  int LinkUnnamedFile(const char* name);
  bool CopyIntoNamedFile();
  bool PlaceFile();
  bool SyncDirectory();
  void ForgetTemporaryName();
  void RemoveStaleNames() const;

  std::string path_;
  std::string base_;  // the last component of path_, relative to directory_
  int directory_ = -1;
  int fd_ = -1;
  bool replacing_ = false;       // an old file is at path_
  bool unnamed_ = false;         // the new file has no name yet (O_TMPFILE)
  bool linkedAtPath_ = false;    // the new file was linked as path_ itself (no old file)
  bool writtenInPlace_ = false;  // a FIFO or device: the bytes go straight to it
  bool inPlace_ = false;
  mode_t oldMode_ = 0;
  uid_t oldOwner_ = 0;
  gid_t oldGroup_ = 0;
  detail::TemporaryName name_;
  std::string reason_;
};

// Writes `bytes` as the whole file `path` through a PendingFile. On failure the reason goes to
// `*reason` when it is given, and an existing file at `path` keeps its contents (except when only
// the directory sync failed: the new file is then in place, and the failure still reported).
[[nodiscard]] bool WriteFileSafely(const std::string& path, std::string_view bytes,
                                   std::string* reason = nullptr);

// The system calls the safe writing makes, one pointer each: the seam through which the tests make
// any single step fail (the programs are linked statically, so no preloaded library can). Every
// step of Open(), WriteAll() and Commit() calls through SafeWriteCalls(); cleaning up after a
// failure calls the system directly.
struct FileCalls {
  int (*openDirectory)(const char* path);  // for reading, O_DIRECTORY
  int (*openAt)(int directory, const char* name, int flags, mode_t mode);
  int (*fchown)(int fd, uid_t owner, gid_t group);
  int (*fchmod)(int fd, mode_t mode);
  ssize_t (*write)(int fd, const void* bytes, size_t count);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*linkat)(int fromDirectory, const char* from, int toDirectory, const char* to, int flags);
  int (*renameat)(int fromDirectory, const char* from, int toDirectory, const char* to);
};

// The calls in use; tests replace entries and put SystemFileCalls() back afterwards.
FileCalls& SafeWriteCalls();
// The system's own calls.
FileCalls SystemFileCalls();

// A temporary name whose status last changed before this time is a leftover that a commit of its
// file removes. The program's start (taken when the process starts); tests move it.
timespec& StaleNameCutoff();

}  // namespace con
