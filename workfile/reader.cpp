// The work files' reader: the bytes are cut into lines, the kind is told from the first two lines,
// then every line the counts ask for is checked in turn; the first fault is the answer.
#include "workfile/reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace plot {

namespace {

// No line of a work file is longer than this; a longer one is refused as it is.
constexpr std::size_t kMaxLineBytes = 255;
// The most lines a good file has (1 + 2 x 800), each at most kMaxLineBytes and its CR LF, fit
// well within this many bytes; a bigger file is read only this far, which is enough to know that
// it has too many lines or a faulty one.
constexpr std::size_t kMaxFileBytes = 1 << 20;
// The bad text shown in a message is cut to this many bytes.
constexpr std::size_t kShownTextMax = 24;

// The bytes cut into lines: LF or CR LF ends a line; a last line without an end counts too.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

// The line without the blanks and control bytes around it, as the calculator cuts a typed word.
std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && static_cast<unsigned char>(line.front()) <= ' ') line.remove_prefix(1);
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ') line.remove_suffix(1);
  return line;
}

// A line's text for a message: printable ASCII kept, every other byte shown as '?', cut short.
std::string Shown(std::string_view text) {
  std::string shown;
  for (const char c : text.substr(0, kShownTextMax)) {
    shown += (c >= ' ' && c <= '~') ? c : '?';
  }
  if (text.size() > kShownTextMax) shown += "...";
  return "\xC2\xBB" + shown + "\xC2\xAB";  // » ... «
}

// A plain whole number: decimal digits only. Values beyond the range of any count come back as
// -1 (still a whole number, out of range).
bool ParseCount(std::string_view text, long& value) {
  if (text.empty()) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    if (value >= 0) value = value > 1000000 ? -1 : value * 10 + (c - '0');
  }
  return true;
}

// Reading one file's lines, with the file's name for the messages.
class LineReader {
 public:
  LineReader(std::string_view bytes, const std::string& name)
      : lines_(SplitLines(bytes)), name_(name) {}

  std::size_t LineCount() const { return lines_.size(); }
  std::string_view Line(std::size_t number) const { return lines_[number - 1]; }

  // A fault at line `number` (1-based).
  std::string Fault(std::size_t number, std::string_view what) const {
    return name_ + ", " + std::to_string(number) + ". sor: " + std::string(what);
  }

  // The count on line `number`, in kMinPoints..`max`; `what` names it in a message.
  bool ReadCount(std::size_t number, int max, std::string_view what, int& count,
                 std::string& error) const {
    if (number > lines_.size()) return TooFew(number, error);
    const std::string_view text = Trimmed(Line(number));
    long value = 0;
    if (text.empty()) {
      error = Fault(number, "üres sor, egész szám kell ide");
      return false;
    }
    if (!ParseCount(text, value)) {
      error = Fault(number, "nem egész szám: " + Shown(text));
      return false;
    }
    if (value < kMinPoints || value > max) {
      error = Fault(number, std::string(what) + " " + std::string(text) + ", de " +
                                std::to_string(kMinPoints) + " és " + std::to_string(max) +
                                " között kell lennie");
      return false;
    }
    count = static_cast<int>(value);
    return true;
  }

  // The value on line `number`, read as the calculator reads a typed real.
  bool ReadValue(std::size_t number, r6::Real6& value, std::string& error) const {
    if (number > lines_.size()) return TooFew(number, error);
    const std::string_view line = Line(number);
    if (line.size() > kMaxLineBytes) {
      error = Fault(number, "túl hosszú sor (legfeljebb " + std::to_string(kMaxLineBytes) +
                                " karakter lehet)");
      return false;
    }
    const std::string_view text = Trimmed(line);
    if (text.empty()) {
      error = Fault(number, "üres sor, szám kell ide");
      return false;
    }
    if (!r6::ParseTypedReal(text, value)) {
      error = Fault(number, "nem szám: " + Shown(text));
      return false;
    }
    return true;
  }

  // After the last line a file needs: nothing more may follow.
  bool CheckEnd(std::size_t needed, std::string& error) const {
    if (lines_.size() <= needed) return true;
    error = Fault(needed + 1,
                  "túl sok sor: a számai szerint a fájl " + std::to_string(needed) + " soros");
    return false;
  }

  bool TooFew(std::size_t number, std::string& error) const {
    error = Fault(
        number, "túl kevés sor: a fájl a " + std::to_string(lines_.size()) + ". sor után véget ér");
    return false;
  }

 private:
  std::vector<std::string_view> lines_;
  const std::string& name_;
};

// The kind of a file: a grid when its second line is a plain whole number (the calculator writes
// every x in the scientific form), unless the line count fits only an interval.
WorkKind KindOf(const LineReader& reader) {
  long first = 0, second = 0;
  if (reader.LineCount() < 2 || !ParseCount(Trimmed(reader.Line(1)), first) ||
      !ParseCount(Trimmed(reader.Line(2)), second)) {
    return WorkKind::wkInterval;
  }
  const auto lines = static_cast<long>(reader.LineCount());
  const bool fitsInterval = first >= 0 && lines == 1 + 2 * first;
  const bool fitsGrid = first >= 0 && second >= 0 && lines == 2 + first * second;
  return fitsInterval && !fitsGrid ? WorkKind::wkInterval : WorkKind::wkGrid;
}

bool ReadValues(const LineReader& reader, std::size_t first, std::size_t count, WorkData& data,
                std::string& error) {
  data.values.resize(count);
  data.numbers.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    if (!reader.ReadValue(first + k, data.values[k], error)) return false;
    data.numbers[k] = r6::ToDouble(data.values[k]);
  }
  return reader.CheckEnd(first + count - 1, error);
}

// The system's reason for a failed open, in the messages' language where it is a common one.
std::string ReasonOf(int error) {
  switch (error) {
    case ENOENT:
      return "nincs ilyen fájl";
    case EACCES:
      return "nincs hozzá olvasási jog";
    default:
      return std::strerror(error);
  }
}

// A descriptor closed on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

ReadOutcome ParseWorkFile(std::string_view bytes, const std::string& name) {
  ReadOutcome outcome;
  WorkData& data = outcome.data;
  data.fileName = name;
  const LineReader reader(bytes, name);
  if (reader.LineCount() == 0) {
    outcome.error = reader.Fault(1, "a fájl üres");
    return outcome;
  }
  data.kind = KindOf(reader);
  bool ok;
  if (data.kind == WorkKind::wkInterval) {
    ok = reader.ReadCount(1, kMaxIntervalPoints, "a pontok száma", data.xCount, outcome.error) &&
         ReadValues(reader, 2, 2 * static_cast<std::size_t>(data.xCount), data, outcome.error);
  } else {
    ok = reader.ReadCount(1, kMaxGridPoints, "az X menti pontok száma", data.xCount,
                          outcome.error) &&
         reader.ReadCount(2, kMaxGridPoints, "az Y menti pontok száma", data.yCount,
                          outcome.error) &&
         ReadValues(reader, 3, static_cast<std::size_t>(data.xCount * data.yCount), data,
                    outcome.error);
  }
  outcome.ok = ok;
  return outcome;
}

ReadOutcome ReadWorkFile(const std::string& path) {
  ReadOutcome outcome;
  // O_NONBLOCK: opening a FIFO without a writer must not wait; it is refused below anyway.
  const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    outcome.error = path + ": nem nyitható meg (" + ReasonOf(errno) + ")";
    return outcome;
  }
  struct stat status {};
  if (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    outcome.error = path + ": nem közönséges fájl (könyvtár, FIFO vagy eszköz), nem olvasom";
    return outcome;
  }
  // The buffer starts at the file's size (and one byte more, to see that it ends there), so a
  // small file costs no large zeroed buffer; it grows while a file keeps growing, up to the cap.
  std::string bytes;
  bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(status.st_size) + 1, kMaxFileBytes));
  std::size_t size = 0;
  for (;;) {
    if (size == bytes.size()) {
      if (size >= kMaxFileBytes) break;
      bytes.resize(std::min(2 * size, kMaxFileBytes));
    }
    const ssize_t got = read(file.get(), bytes.data() + size, bytes.size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      outcome.error = path + ": olvasási hiba (" + std::strerror(errno) + ")";
      return outcome;
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  bytes.resize(size);
  return ParseWorkFile(bytes, path);
}

bool ChooseWorkFile(const std::string& directory, std::string& path, std::string& error) {
  const std::string prefix = directory.empty() ? "" : directory + "/";
  const std::string interval = prefix + kIntervalFileName;
  const std::string grid = prefix + kGridFileName;
  struct stat intervalStatus {
  }, gridStatus{};
  const bool hasInterval = stat(interval.c_str(), &intervalStatus) == 0;
  const bool hasGrid = stat(grid.c_str(), &gridStatus) == 0;
  if (!hasInterval && !hasGrid) {
    error = std::string("nincs ") + kIntervalFileName + " és " + kGridFileName +
            " sem a munkakönyvtárban; adjon meg egy fájlt, vagy tabuláljon az exprcalc-kal";
    return false;
  }
  const auto newer = [](const struct stat& a, const struct stat& b) {
    if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
    return a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
  };
  path = hasInterval && (!hasGrid || !newer(gridStatus, intervalStatus)) ? interval : grid;
  return true;
}

}  // namespace plot
