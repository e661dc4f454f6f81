// Fault injection for the safe writing: every system call it makes goes through a shim that notes
// the call in a trace, and can fail the call with a given errno, raise a signal before it, or
// report that the file system has no unnamed files (O_TMPFILE) or that unnamed files cannot be
// linked.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "system/safe_write.h"

namespace safewritetest {

struct Injection {
  std::vector<std::string> trace;  // the calls made, by the names below
  int failAt = -1;                 // the index in `trace` of the call that fails
  int error = 0;                   // its errno
  bool noUnnamedFiles = false;     // O_TMPFILE fails with EOPNOTSUPP
  int linkError = 0;               // when set, every linkat fails with this errno
  std::string signalAt;            // the call before which `signal` is raised
  int signal = 0;
  std::vector<std::string> names;  // the names the file was created or linked under, in order
};

inline Injection gInjection;

// Notes `call`; true (errno set) when it is the call that must fail.
inline bool Fails(const std::string& call) {
  if (!gInjection.signalAt.empty() && call == gInjection.signalAt) ::raise(gInjection.signal);
  const int index = static_cast<int>(gInjection.trace.size());
  gInjection.trace.push_back(call);
  if (index != gInjection.failAt) return false;
  errno = gInjection.error;
  return true;
}

inline bool IsDirectory(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

inline int OpenDirectory(const char* path) {
  return Fails("openDirectory") ? -1 : con::SystemFileCalls().openDirectory(path);
}
inline int OpenAt(int directory, const char* name, int flags, mode_t mode) {
  const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
  if (Fails(unnamed ? "openAt unnamed" : "openAt named")) return -1;
  if (!unnamed && (flags & O_CREAT)) gInjection.names.emplace_back(name);
  if (unnamed && gInjection.noUnnamedFiles) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return ::openat(directory, name, flags, mode);
}
inline int ChangeOwner(int fd, uid_t owner, gid_t group) {
  return Fails("fchown") ? -1 : ::fchown(fd, owner, group);
}
inline int ChangeMode(int fd, mode_t mode) {
  return Fails("fchmod") ? -1 : ::fchmod(fd, mode);
}
inline ssize_t WriteBytes(int fd, const void* bytes, size_t count) {
  return Fails("write") ? -1 : ::write(fd, bytes, count);
}
inline int SyncFile(int fd) {
  return Fails(IsDirectory(fd) ? "fsync directory" : "fsync") ? -1 : ::fsync(fd);
}
// A failed close still releases the descriptor, as the system's does.
inline int CloseFile(int fd) {
  const bool fails = Fails(IsDirectory(fd) ? "close directory" : "close");
  const int error = errno;
  ::close(fd);
  errno = error;
  return fails ? -1 : 0;
}
inline int LinkFile(int fromDirectory, const char* from, int toDirectory, const char* to,
                    int flags) {
  if (Fails("linkat")) return -1;
  if (gInjection.linkError != 0) {
    errno = gInjection.linkError;
    return -1;
  }
  gInjection.names.emplace_back(to);
  return ::linkat(fromDirectory, from, toDirectory, to, flags);
}
inline int RenameFile(int fromDirectory, const char* from, int toDirectory, const char* to) {
  return Fails("renameat") ? -1 : ::renameat(fromDirectory, from, toDirectory, to);
}

// Puts the shims in place of the system calls for the object's lifetime, with a fresh injection.
class ShimmedCalls {
 public:
  explicit ShimmedCalls(Injection injection = {}) {
    gInjection = std::move(injection);
    con::SafeWriteCalls() = {OpenDirectory, OpenAt,    ChangeOwner, ChangeMode, WriteBytes,
                             SyncFile,      CloseFile, LinkFile,    RenameFile};
  }
  ~ShimmedCalls() {
    con::SafeWriteCalls() = con::SystemFileCalls();
    gInjection = {};
  }
  ShimmedCalls(const ShimmedCalls&) = delete;
  ShimmedCalls& operator=(const ShimmedCalls&) = delete;

  const std::vector<std::string>& Trace() const { return gInjection.trace; }
  const std::vector<std::string>& Names() const { return gInjection.names; }
};

}  // namespace safewritetest
