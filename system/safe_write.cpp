// The safe replacement of a file, on POSIX and Linux calls. The usual course:
//   open the directory, openat(O_TMPFILE), fchown + fchmod to the old file's, write, fsync,
//   linkat (from the descriptor, or via /proc/self/fd where the system allows only that) under a
//   temporary name, close, renameat over the target, removing leftover temporary names of the
//   target, fsync the directory; the signals held off from the linkat to the last step.
// A new file is linked under its own name instead (no rename); a file system without unnamed files
// gets a named file (O_CREAT | O_EXCL) from the start, and an unnamed file that cannot be linked
// is copied into one; a FIFO or device is written in place.
#include "system/safe_write.h"
#include "system/messages.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <tuple>
#include <utility>

namespace con {

namespace {

static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<detail::TemporaryName*>::is_always_lock_free);

// How often a new random temporary name is tried when the previous one exists.
constexpr int kNameAttempts = 100;
// A temporary name: the target's name, the mark, and kRandomBytes from getrandom(2) as lowercase
// hexadecimal digits.
constexpr char kNameMark[] = ".pending-";
constexpr std::size_t kNameMarkLength = sizeof kNameMark - 1;
constexpr std::size_t kRandomBytes = 8;
constexpr std::size_t kRandomDigits = 2 * kRandomBytes;
// The longest part of the target's name a temporary name keeps.
constexpr std::size_t kNameBaseLength = NAME_MAX - kNameMarkLength - kRandomDigits;
// The signals a faulting instruction raises: they cannot wait, so they are never held off.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

// The program's start on the clock that stamps files (the coarse one: a file made after the start
// never looks older than it).
timespec CoarseTimeNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}
timespec gStaleNameCutoff = CoarseTimeNow();

// Every PendingFile's name record, newest first. Changed under gListLock; read without a lock by
// RemovePendingFileNames, which may interrupt a change: each change is one atomic store.
constinit std::atomic<detail::TemporaryName*> gNames{nullptr};
std::mutex gListLock;

void ListName(detail::TemporaryName* name) {
  const std::lock_guard<std::mutex> lock(gListLock);
  name->next.store(gNames.load());
  gNames.store(name);
}

void UnlistName(detail::TemporaryName* name) {
  const std::lock_guard<std::mutex> lock(gListLock);
  std::atomic<detail::TemporaryName*>* link = &gNames;
  while (link->load() != name) link = &link->load()->next;
  link->store(name->next.load());
}

int OpenDirectory(const char* path) {
  return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int OpenAt(int directory, const char* name, int flags, mode_t mode) {
  return ::openat(directory, name, flags, mode);
}

// Whether an O_TMPFILE failure means the file system (or kernel) has no unnamed files.
bool LacksUnnamedFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Whether an unnamed file can be linked through /proc/self/fd, where linkat with AT_EMPTY_PATH is
// refused (it needs a capability on older kernels, which ordinary users and most containers lack).
bool CanLinkThroughProc() {
  static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
  return usable;
}

// A block of the unnamed file's bytes on their way into a named file.
constexpr std::size_t kCopyBlockBytes = 16384;

// `path` split into its directory and its last component ("." for a bare name).
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The temporary names of the target `base` without their random digits: the base shortened to
// fit, then the mark.
std::string TemporaryNamePrefix(const std::string& base) {
  return base.substr(0, kNameBaseLength) + kNameMark;
}

// Writes a fresh temporary name of the target `base` into `text` (NAME_MAX + 1 bytes). False, with
// errno, when the system gives no random bytes.
bool MakeTemporaryName(const std::string& base, char* text) {
  unsigned char random[kRandomBytes];
  for (std::size_t got = 0; got < sizeof random;) {
    const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
    if (n < 0 && errno != EINTR) return false;
    if (n > 0) got += static_cast<std::size_t>(n);
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  const std::string prefix = TemporaryNamePrefix(base);
  std::memcpy(text, prefix.data(), prefix.size());
  char* digits = text + prefix.size();
  for (const unsigned char byte : random) {
    *digits++ = kDigits[byte >> 4];
    *digits++ = kDigits[byte & 0xF];
  }
  *digits = '\0';
  return true;
}

// Whether `name` is a temporary name made from `prefix` (TemporaryNamePrefix).
bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kRandomDigits || !name.starts_with(prefix)) return false;
  name.remove_prefix(prefix.size());
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool IsBefore(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Holds off every signal but the faults of an instruction while it lives; a signal that comes
// meanwhile is delivered when the hold ends, with the mask found at the start.
class SignalHold {
 public:
  SignalHold() {
    sigset_t held{};
    sigfillset(&held);
    for (const int signal : kFaultSignals) sigdelset(&held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalHold() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  sigset_t before_{};
};

}  // namespace

FileCalls SystemFileCalls() {
  return {OpenDirectory, OpenAt,  ::fchown, ::fchmod,  ::write,
          ::fsync,       ::close, ::linkat, ::renameat};
}

FileCalls& SafeWriteCalls() {
  static FileCalls calls = SystemFileCalls();
  return calls;
}

timespec& StaleNameCutoff() {
  return gStaleNameCutoff;
}

bool WriteAll(int fd, std::string_view bytes) {
  const FileCalls& calls = SafeWriteCalls();
  while (!bytes.empty()) {
    const ssize_t written = calls.write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void RemovePendingFileNames() {
  const int savedErrno = errno;
  for (detail::TemporaryName* name = gNames.load(); name; name = name->next.load()) {
    const int directory = name->directory.exchange(-1);
    if (directory >= 0) ::unlinkat(directory, name->text, 0);
  }
  errno = savedErrno;
}

PendingFile::PendingFile() {
  ListName(&name_);
}

PendingFile::~PendingFile() {
  Abandon();
  UnlistName(&name_);
}

// A reason that the failing step has already given stands; otherwise errno's.
bool PendingFile::Fail() {
  const int error = errno;
  if (reason_.empty()) reason_ = SystemErrorText(error);
  Abandon();
  errno = error;
  return false;
}

// Removes the temporary name from the disk, if it is there.
void PendingFile::ForgetTemporaryName() {
  const int directory = name_.directory.exchange(-1);
  if (directory >= 0) ::unlinkat(directory, name_.text, 0);
}

void PendingFile::Abandon() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  ForgetTemporaryName();
  if (linkedAtPath_) ::unlinkat(directory_, base_.c_str(), 0);
  linkedAtPath_ = false;
  if (directory_ >= 0) ::close(std::exchange(directory_, -1));
}

// Looks at what `path_` names now: nothing (a new file), a regular file this process may replace
// (its mode, owner and group are noted; a symbolic link is followed, so the file it names is the
// one replaced), a FIFO or device (written in place, as nothing can replace it). False, with
// errno, for a directory, a file the process may not write, one that no one may write (which a
// process able to override permissions would otherwise replace), and a symbolic link to nothing
// (the reason then given), which would otherwise be replaced by a file where a live link's target
// is written.
bool PendingFile::CheckReplaceable() {
  struct stat old {};
  if (::stat(path_.c_str(), &old) != 0) {
    if (errno != ENOENT) return false;
    struct stat link {};
    if (::lstat(path_.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
    reason_ = MessageText("a dangling symbolic link");
    return false;
  }
  if (S_ISDIR(old.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) return false;
  if ((old.st_mode & 0222) == 0) {
    errno = EACCES;
    return false;
  }
  if (!S_ISREG(old.st_mode)) {
    writtenInPlace_ = true;
    return true;
  }
  if (char* target = ::realpath(path_.c_str(), nullptr)) {
    path_ = target;
    std::free(target);
  } else {
    return false;
  }
  replacing_ = true;
  oldMode_ = old.st_mode & 07777;
  oldOwner_ = old.st_uid;
  oldGroup_ = old.st_gid;
  return true;
}

// Creates the new file under a fresh temporary name, listed before it exists so that no moment
// passes with a name on the disk that RemovePendingFileNames does not know.
bool PendingFile::CreateNamedFile() {
  const FileCalls& calls = SafeWriteCalls();
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    if (!MakeTemporaryName(base_, name_.text)) return false;
    name_.directory.store(directory_);
    fd_ = calls.openAt(directory_, name_.text, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) return true;
    const int error = errno;
    name_.directory.store(-1);
    errno = error;
    if (error != EEXIST) return false;
  }
  return false;
}

// The owner first: changing it clears the set-user-ID and set-group-ID bits, which the mode then
// sets again. An owner or group this process may not give (EPERM) stays its own; the file then
// does not get those two bits either.
bool PendingFile::KeepOldAttributes() {
  const FileCalls& calls = SafeWriteCalls();
  mode_t mode = oldMode_;
  if (calls.fchown(fd_, oldOwner_, oldGroup_) != 0) {
    if (errno != EPERM) return false;
    if (calls.fchown(fd_, static_cast<uid_t>(-1), oldGroup_) != 0 && errno != EPERM) return false;
    mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
  }
  return calls.fchmod(fd_, mode) == 0;
}

// Links the unnamed file into the directory as `name`: from its descriptor, or through /proc where
// that is refused (ENOENT). -1 with errno ENOENT when neither way is open.
int PendingFile::LinkUnnamedFile(const char* name) {
  const FileCalls& calls = SafeWriteCalls();
  if (calls.linkat(fd_, "", directory_, name, AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOENT) return -1;
  if (!CanLinkThroughProc()) return -1;
  char source[32];
  std::snprintf(source, sizeof source, "/proc/self/fd/%d", fd_);
  return calls.linkat(AT_FDCWD, source, directory_, name, AT_SYMLINK_FOLLOW);
}

// Copies the unnamed file's bytes into a new file under a temporary name, with the old file's
// attributes, synced; the unnamed file is closed.
bool PendingFile::CopyIntoNamedFile() {
  const int unnamed = std::exchange(fd_, -1);
  unnamed_ = false;
  const FileCalls& calls = SafeWriteCalls();
  bool copied = CreateNamedFile() && (!replacing_ || KeepOldAttributes());
  char block[kCopyBlockBytes];
  for (off_t at = 0; copied;) {
    const ssize_t got = ::pread(unnamed, block, sizeof block, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      copied = got == 0 && calls.fsync(fd_) == 0;
      break;
    }
    copied = WriteAll(fd_, std::string_view(block, static_cast<std::size_t>(got)));
    at += got;
  }
  const int error = errno;
  ::close(unnamed);
  errno = error;
  return copied;
}

// Gives the unnamed file a name in the directory: `path_`'s own when there was no old file (and
// none has appeared), otherwise a temporary name that PlaceFile renames over the old file; a copy
// under a temporary name when the system lets the unnamed file be linked in no way.
bool PendingFile::LinkIntoDirectory() {
  if (!replacing_) {
    if (LinkUnnamedFile(base_.c_str()) == 0) {
      linkedAtPath_ = true;
      return true;
    }
    if (errno == ENOENT) return CopyIntoNamedFile();
    if (errno != EEXIST) return false;
  }
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    if (!MakeTemporaryName(base_, name_.text)) return false;
    name_.directory.store(directory_);
    if (LinkUnnamedFile(name_.text) == 0) return true;
    const int error = errno;
    name_.directory.store(-1);
    errno = error;
    if (error == ENOENT) return CopyIntoNamedFile();
    if (error != EEXIST) return false;
  }
  return false;
}

// Renames the temporary name over `path_` (nothing to do when the file was linked as `path_`).
bool PendingFile::PlaceFile() {
  if (!linkedAtPath_) {
    if (name_.directory.load() < 0) {
      errno = ENOENT;  // RemovePendingFileNames took the name away
      return false;
    }
    if (SafeWriteCalls().renameat(directory_, name_.text, directory_, base_.c_str()) != 0) {
      return false;
    }
    name_.directory.store(-1);
  }
  linkedAtPath_ = false;
  inPlace_ = true;
  return true;
}

// Removes the temporary names of `base_` that a process killed between its link and its rename
// left: regular files with one link whose status last changed before StaleNameCutoff() (a commit
// of another process now in that window is newer). A name that cannot be looked at or removed
// stays; the commit does not depend on it. The entries are read through the open directory itself
// (nothing else reads it), a block at a time into a buffer on the stack.
void PendingFile::RemoveStaleNames() const {
  const std::string prefix = TemporaryNamePrefix(base_);
  alignas(dirent64) char block[2048];
  for (;;) {
    const ssize_t got = ::getdents64(directory_, block, sizeof block);
    if (got <= 0) return;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(block + at);
      at += entry->d_reclen;
      if (!IsTemporaryName(entry->d_name, prefix)) continue;
      struct stat info {};
      if (::fstatat(directory_, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISREG(info.st_mode) && info.st_nlink == 1 && IsBefore(info.st_ctim, gStaleNameCutoff)) {
        ::unlinkat(directory_, entry->d_name, 0);
      }
    }
  }
}

// Syncs and closes the directory, so that the new name survives a power loss.
bool PendingFile::SyncDirectory() {
  const FileCalls& calls = SafeWriteCalls();
  const bool synced = calls.fsync(directory_) == 0;
  const int syncError = errno;
  const bool closed = calls.close(std::exchange(directory_, -1)) == 0;
  if (synced && closed) return true;
  reason_ = FillMessage(MessageText("the directory could not be synced: {1}"),
                        {SystemErrorText(synced ? errno : syncError)});
  return false;
}

bool PendingFile::Open(const std::string& path) {
  Abandon();
  reason_.clear();
  replacing_ = unnamed_ = linkedAtPath_ = writtenInPlace_ = inPlace_ = false;
  path_ = path;
  if (!CheckReplaceable()) return Fail();
  const FileCalls& calls = SafeWriteCalls();
  if (writtenInPlace_) {
    // A FIFO or device: opened without waiting for a reader, then written blocking.
    fd_ = calls.openAt(AT_FDCWD, path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd_ < 0) return Fail();
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) return Fail();
    return true;
  }
  std::string directory;
  std::tie(directory, base_) = SplitPath(path_);
  if (base_.empty() || base_ == "." || base_ == "..") {
    errno = EISDIR;
    return Fail();
  }
  directory_ = calls.openDirectory(directory.c_str());
  if (directory_ < 0) return Fail();
  // Readable too, for the copy that replaces the link where the system allows none.
  fd_ = calls.openAt(directory_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  unnamed_ = fd_ >= 0;
  if (!unnamed_ && !LacksUnnamedFiles(errno)) return Fail();
  if (!unnamed_ && !CreateNamedFile()) return Fail();
  if (replacing_ && !KeepOldAttributes()) return Fail();
  return true;
}

bool PendingFile::Commit() {
  const FileCalls& calls = SafeWriteCalls();
  if (fd_ < 0) {
    reason_ = SystemErrorText(EBADF);
    return false;
  }
  if (writtenInPlace_) {
    // A FIFO or device holds no file to sync or replace: closing it is the whole commit.
    inPlace_ = true;
    if (calls.close(std::exchange(fd_, -1)) != 0) return Fail();
    return true;
  }
  if (calls.fsync(fd_) != 0) return Fail();
  // From here to the end a signal would leave a temporary name or an unsynced directory: it waits.
  const SignalHold hold;
  if (unnamed_ && !LinkIntoDirectory()) return Fail();
  if (calls.close(std::exchange(fd_, -1)) != 0) return Fail();
  if (!PlaceFile()) return Fail();
  RemoveStaleNames();
  return SyncDirectory();
}

bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string* reason) {
  PendingFile file;
  std::string why;
  if (!file.Open(path)) {
    why = file.LastError();
  } else if (!WriteAll(file.Descriptor(), bytes)) {
    why = SystemErrorText(errno);  // the destructor removes the new file
  } else if (!file.Commit()) {
    why = file.LastError();
  } else {
    return true;
  }
  if (reason) *reason = why;
  return false;
}

}  // namespace con
