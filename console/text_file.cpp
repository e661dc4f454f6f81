// Text files on descriptors, with a read buffer and a write buffer; and the console device
// "CON", which reads lines through the device line editor and writes at the cursor.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "console/console.h"
#include "console/state.h"
#include "system/file_probe.h"
#include "system/messages.h"
#include "system/safe_write.h"
#include "system/signals.h"

namespace con {
namespace {

// Write() tests this only after appending, so the buffer can pass it: 8190 bytes held plus 5 more
// go out as one flush of 8195.
constexpr std::size_t kWriteBufferBytes = 8192;
constexpr std::size_t kReadBufferBytes = 8192;

// The whole name must match, in either case: "con" is the device, "CON.TXT" an ordinary file.
bool IsDeviceName(const std::string& name) {
  return strcasecmp(name.c_str(), "CON") == 0;
}

}  // namespace

// An open device keeps fd at -1, so `mode`, not fd, tells whether the file is open. readPos never
// passes the end of readBuffer.
struct TextFile::Impl {
  enum class Mode : std::uint8_t { mdClosed, mdReading, mdWriting };

  std::string name;
  Mode mode = Mode::mdClosed;
  bool device = false;
  int fd = -1;
  std::string readBuffer;
  std::size_t readPos = 0;
  // Set at the end or after a read error; Fill() then reads no more until the file is closed and
  // opened again.
  bool readEnd = false;
  std::string writeBuffer;
  std::string lastError;

  bool Fail(int error) {
    lastError = SystemErrorText(error);
    return false;
  }
  bool Fail(const char* reason) {
    lastError = reason;
    return false;
  }

  // Opens the named file with `flags`, without waiting for the other end of a FIFO (see
  // file_probe.h); regular files, devices and FIFOs only, not directories.
  bool OpenFile(int flags, Mode newMode) {
    if (mode != Mode::mdClosed) return Fail(MessageText("file already open"));
    if (newMode == Mode::mdWriting) InstallDeferredEndHandlers();  // its lines are kept buffered
    if (device) {
      mode = newMode;
      return true;
    }
    std::string readAhead;
    // Bytes taken in while opening for reading land in readAhead and become the first buffer
    // contents below; without that the start of the input would be lost.
    const int opened = newMode == Mode::mdReading ? OpenForReadingWithoutWaiting(name, readAhead)
                                                  : OpenWithoutWaiting(name, flags);
    if (opened < 0) return Fail(errno);
    struct stat info {};
    // open() accepts a directory for reading, so it is turned away here, before any member
    // changes.
    if (fstat(opened, &info) == 0 && S_ISDIR(info.st_mode)) {
      close(opened);
      return Fail(EISDIR);
    }
    fd = opened;
    mode = newMode;
    readBuffer = std::move(readAhead);
    readPos = 0;
    readEnd = false;
    writeBuffer.clear();
    return true;
  }

  bool Flush() {
    if (writeBuffer.empty()) return true;
    if (device) {
      detail::WriteScreen(WriteMode::wmScreen, writeBuffer);
      writeBuffer.clear();
      return true;
    }
    const bool written = WriteAll(fd, writeBuffer);
    // Saved before anything else can change errno. The buffer is emptied even on failure, so a
    // later flush does not send the same bytes again.
    const int error = errno;
    writeBuffer.clear();
    return written || Fail(error);
  }

  // Makes sure the read buffer holds a byte unless the file is at its end.
  void Fill() {
    if (readPos < readBuffer.size() || readEnd) return;
    readBuffer.clear();
    readPos = 0;
    if (device) {
      // One edited line makes one buffer. With its CR LF even an empty line yields two bytes, and
      // readEnd stays false for the device.
      readBuffer = detail::EditLine(WriteMode::wmScreen, detail::kDeviceLineMax,
                                    LineHistory::lhConsoleLines);
      readBuffer += "\r\n";
      return;
    }
    readBuffer.resize(kReadBufferBytes);
    ssize_t n;
    do {
      n = read(fd, readBuffer.data(), readBuffer.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
      const int error = errno;
      readBuffer.clear();
      readEnd = true;
      Fail(error);
      RunTimeError(FillMessage(MessageText("reading {1}"), {name}), lastError);
    }
    if (n == 0) {
      readBuffer.clear();
      readEnd = true;
      return;
    }
    // A short read is not the end: 100 bytes cut the buffer from 8192 to 100, and only a read of 0
    // sets readEnd.
    readBuffer.resize(static_cast<std::size_t>(n));
  }
};

TextFile::TextFile() : impl_(std::make_unique<Impl>()) {}

// Closing never ends the program: output to the console device only changes the screen model.
TextFile::~TextFile() {
  if (impl_ && impl_->mode != Impl::Mode::mdClosed) (void)Close();
}

TextFile::TextFile(TextFile&& other) noexcept : impl_(std::move(other.impl_)) {}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
  if (this != &other) {
    // Impl has no destructor that closes its descriptor, so replacing it while open would leak fd
    // and drop the buffered output.
    if (impl_ && impl_->mode != Impl::Mode::mdClosed) (void)Close();
    impl_ = std::move(other.impl_);
  }
  return *this;
}

// A moved-from file has no Impl; changing calls give it a fresh closed one, while const calls
// share the empty one in View().
TextFile::Impl& TextFile::Self() {
  if (!impl_) impl_ = std::make_unique<Impl>();
  return *impl_;
}

const TextFile::Impl& TextFile::View() const {
  static const Impl kMovedFrom;
  return impl_ ? *impl_ : kMovedFrom;
}

TextFile::TextFile(std::string name) : TextFile() {
  // Must come before the move below, which empties `name`.
  impl_->device = IsDeviceName(name);
  impl_->name = std::move(name);
}

const std::string& TextFile::Name() const {
  return View().name;
}
bool TextFile::IsOpen() const {
  return View().mode != Impl::Mode::mdClosed;
}
bool TextFile::IsConsoleDevice() const {
  return View().device;
}

bool TextFile::OpenForReading() {
  return Self().OpenFile(O_RDONLY, Impl::Mode::mdReading);
}
bool TextFile::CreateForWriting() {
  return Self().OpenFile(O_WRONLY | O_CREAT | O_TRUNC, Impl::Mode::mdWriting);
}
// Without O_CREAT, appending to a missing file fails instead of creating it.
bool TextFile::OpenForAppending() {
  return Self().OpenFile(O_WRONLY | O_APPEND, Impl::Mode::mdWriting);
}

bool TextFile::Close() {
  Impl& f = Self();
  if (f.mode == Impl::Mode::mdClosed) return true;
  bool ok = true;
  if (f.mode == Impl::Mode::mdWriting) ok = f.Flush();
  if (f.fd >= 0) {
    // The descriptor is closed even after a failed flush, but the flush's error is the one kept in
    // lastError.
    if (close(f.fd) != 0 && ok) ok = f.Fail(errno);
    f.fd = -1;
  }
  f.mode = Impl::Mode::mdClosed;
  f.readBuffer.clear();
  f.readPos = 0;
  f.readEnd = false;
  return ok;
}

bool TextFile::Delete() {
  Impl& f = Self();
  if (f.mode != Impl::Mode::mdClosed) return f.Fail(MessageText("file is open"));
  if (f.device) return f.Fail(EPERM);
  if (unlink(f.name.c_str()) != 0) return f.Fail(errno);
  return true;
}

bool TextFile::Write(std::string_view bytes) {
  Impl& f = Self();
  if (f.mode != Impl::Mode::mdWriting) return f.Fail(MessageText("file not open for writing"));
  f.writeBuffer.append(bytes);
  if (f.device || f.writeBuffer.size() >= kWriteBufferBytes) return f.Flush();
  return true;
}

bool TextFile::WriteLine(std::string_view bytes) {
  if (!Write(bytes)) return false;
  return Write("\r\n");
}

int TextFile::PeekByte() {
  Impl& f = Self();
  if (f.mode != Impl::Mode::mdReading) return -1;
  f.Fill();
  if (f.readPos >= f.readBuffer.size()) return -1;
  // The cast keeps byte 0xFF at 255, apart from the -1 that means no byte.
  return static_cast<unsigned char>(f.readBuffer[f.readPos]);
}

int TextFile::GetByte() {
  const int byte = PeekByte();
  if (byte >= 0) ++Self().readPos;
  return byte;
}

// The view points into readBuffer, so it holds only until a refill or Close(). Take() marks its
// bytes as used; empty means the end or a file not open for reading.
std::string_view TextFile::BufferedBytes() {
  Impl& f = Self();
  if (f.mode != Impl::Mode::mdReading) return {};
  f.Fill();
  return std::string_view(f.readBuffer).substr(f.readPos);
}

void TextFile::Take(std::size_t count) {
  Impl& f = Self();
  f.readPos = std::min(f.readPos + count, f.readBuffer.size());
}

bool TextFile::AtEnd() {
  // Peeking at the device would start the line editor just to answer this.
  if (View().device) return false;
  return PeekByte() < 0;
}

const std::string& TextFile::LastError() const {
  return View().lastError;
}

// Device and inode numbers are compared, so links and different spellings of a path match. If
// either file cannot be examined the answer is false, even for two equal names.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat infoA {};
  struct stat infoB {};
  if (stat(a.c_str(), &infoA) != 0 || stat(b.c_str(), &infoB) != 0) return false;
  return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
}

}  // namespace con
