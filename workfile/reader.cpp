// The work files' reader: the lines are taken in turn, each in the one form the calculator writes
// it; the first two lines tell the kind, the counts how many lines follow; the first fault is the
// answer.
#include "workfile/reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "system/messages.h"

namespace plot {

namespace {

// A file bigger than this is read only this far: the largest good file (800 points) has 30405
// bytes, so this is enough to find its first fault.
constexpr std::size_t kMaxFileBytes = 1 << 20;
// The most characters of a line that a message quotes.
constexpr std::size_t kShownTextMax = 40;
// The longest count the writer writes ("800").
constexpr std::size_t kMaxCountDigits = 3;
// The value line of the writer: a blank or "-", a digit, ".", 10 digits, "E", a sign, 2 digits.
constexpr std::string_view kValueExample = " 1.2345000000E+03";

// A line's text for a message: printable ASCII kept, every other byte shown as '?', cut short
// ("..." after it). The messages quote it.
std::string Shown(std::string_view text) {
  std::string shown;
  for (const char c : text.substr(0, kShownTextMax)) {
    shown += (c >= ' ' && c <= '~') ? c : '?';
  }
  if (text.size() > kShownTextMax) shown += "...";
  return shown;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// count = "0" | nonzero-digit digit* (no sign, no blank, no leading zero), as the writer writes.
bool IsCountText(std::string_view text) {
  if (text.empty() || text.size() > kMaxCountDigits || (text[0] == '0' && text.size() > 1)) {
    return false;
  }
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// value = (" " | "-") digit "." digit{10} "E" ("+" | "-") digit digit: the 17-character form.
bool IsValueText(std::string_view text) {
  if (text.size() != static_cast<std::size_t>(r6::kScientificWidth)) return false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    const bool fits = k == 0    ? c == ' ' || c == '-'
                      : k == 2  ? c == '.'
                      : k == 13 ? c == 'E'
                      : k == 14 ? c == '+' || c == '-'
                                : IsDigit(c);
    if (!fits) return false;
  }
  return true;
}

// Reading one file's lines in turn, with the file's name for the messages. Every line ends in
// CR LF, as the writer ends them.
class LineReader {
 public:
  LineReader(std::string_view bytes, const std::string& name) : rest_(bytes), name_(name) {}

  // A fault at line `number` (1-based).
  std::string Fault(std::size_t number, std::string_view what) const {
    return con::FillMessage(con::MessageText("{1}, line {2}: {3}"),
                            {name_, std::to_string(number), what});
  }

  bool AtEnd() const { return rest_.empty(); }

  // The next line, without its CR LF; false with `error` when there is none, or it ends in LF
  // alone or in nothing. `lineCount` is the number of lines the file's counts call for (0 while
  // they are not known).
  bool ReadLine(std::size_t lineCount, std::string_view& line, std::string& error) {
    const std::size_t number = linesRead_ + 1;
    if (rest_.empty()) {
      const std::string read = std::to_string(linesRead_);
      error = Fault(
          number,
          lineCount == 0
              ? con::FillMessage(con::MessageText("too few lines: the file ends after line {1}"),
                                 {read})
              : con::FillMessage(con::MessageText("too few lines: the file ends after line {1}, "
                                                  "its counts call for {2} lines"),
                                 {read, std::to_string(lineCount)}));
      return false;
    }
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) {
      error = Fault(number, con::FillMessage(
                                con::MessageText("the line has no line end (CR LF needed): '{1}'"),
                                {Shown(rest_)}));
      return false;
    }
    if (end == 0 || rest_[end - 1] != '\r') {
      error = Fault(number,
                    con::FillMessage(con::MessageText("the line ends in LF, CR LF needed: '{1}'"),
                                     {Shown(rest_.substr(0, end))}));
      return false;
    }
    line = rest_.substr(0, end - 1);
    rest_.remove_prefix(end + 1);
    linesRead_ = number;
    return true;
  }

  // The count `text` of line `number`, in kMinPoints..`max`; `what` names it in a message (a
  // literal marked by MessageKey).
  bool CheckCount(std::size_t number, std::string_view text, int max, const char* what, int& count,
                  std::string& error) const {
    if (text.empty()) {
      error = Fault(number, con::MessageText("an empty line where a whole number is needed"));
      return false;
    }
    if (!std::all_of(text.begin(), text.end(), IsDigit) || (text[0] == '0' && text.size() > 1)) {
      error = Fault(number, con::FillMessage(
                                con::MessageText("not a whole number: '{1}' (digits only, without "
                                                 "a sign, blanks or a leading zero)"),
                                {Shown(text)}));
      return false;
    }
    const int value = IsCountText(text) ? std::stoi(std::string(text)) : max + 1;
    if (value < kMinPoints || value > max) {
      error = Fault(
          number, con::FillMessage(con::MessageText("{1} is '{2}', but must be from {3} to {4}"),
                                   {con::MessageText(what), Shown(text), std::to_string(kMinPoints),
                                    std::to_string(max)}));
      return false;
    }
    count = value;
    return true;
  }

  // The value `text` of line `number`: the 17-character form exactly as the writer makes it.
  bool CheckValue(std::size_t number, std::string_view text, r6::Real6& value,
                  std::string& error) const {
    if (!IsValueText(text)) {
      // The form the writer gives the number the text reads as, or an example of the form.
      r6::Real6 typed;
      const std::size_t first = text.find_first_not_of(' ');
      const bool typedReal = first != std::string_view::npos && text.size() <= kShownTextMax &&
                             r6::ParseTypedReal(text.substr(first), typed) &&
                             text.find(' ', first) == std::string_view::npos;
      const std::string expected = typedReal ? r6::FormatScientific(typed, r6::kScientificWidth)
                                             : std::string(kValueExample);
      error = Fault(
          number,
          con::FillMessage(typedReal ? con::MessageText("not a number in the 17-character form: "
                                                        "'{1}'; it is written '{2}'")
                                     : con::MessageText("not a number in the 17-character form: "
                                                        "'{1}'; the form is '{2}'"),
                           {Shown(text), Shown(expected)}));
      return false;
    }
    if (!r6::ParseTypedReal(text.substr(text[0] == ' ' ? 1 : 0), value)) {
      error = Fault(
          number,
          con::FillMessage(con::MessageText("the number is outside the range of values: '{1}'"),
                           {Shown(text)}));
      return false;
    }
    // The writer's form, made on the stack: the check runs for every value of a file.
    char written[r6::kScientificWidth];
    r6::WriteScientific(written, r6::MakeDecimalDigits(value));
    if (text != std::string_view(written, sizeof written)) {
      error = Fault(number, con::FillMessage(con::MessageText("the number is not written so: "
                                                              "'{1}'; exprcalc writes it '{2}'"),
                                             {Shown(text), Shown({written, sizeof written})}));
      return false;
    }
    return true;
  }

  // The value on the next line. A line exactly as the writer writes it is taken at once (its 17
  // characters hold no LF, so it is the line ReadLine would give); any other goes through
  // ReadLine and CheckValue, which find its fault.
  bool ReadValue(std::size_t lineCount, r6::Real6& value, std::string& error) {
    constexpr std::size_t kLineBytes = r6::kScientificWidth + 2;
    if (rest_.size() >= kLineBytes && rest_[kLineBytes - 2] == '\r' &&
        rest_[kLineBytes - 1] == '\n' && r6::ReadWrittenScientific(rest_.data(), value)) {
      rest_.remove_prefix(kLineBytes);
      ++linesRead_;
      return true;
    }
    std::string_view text;
    return ReadLine(lineCount, text, error) && CheckValue(linesRead_, text, value, error);
  }

  // After the last line a file needs: nothing more may follow.
  bool CheckEnd(std::size_t lineCount, std::string& error) const {
    if (rest_.empty()) return true;
    error =
        Fault(lineCount + 1,
              con::FillMessage(con::MessageText("too many lines: its counts call for {1} lines"),
                               {std::to_string(lineCount)}));
    return false;
  }

  std::size_t LinesRead() const { return linesRead_; }

 private:
  std::string_view rest_;
  std::size_t linesRead_ = 0;
  const std::string& name_;
};

// Forced inline: it runs for every value, and the call would cost as much as the keeping.
[[gnu::always_inline]] inline void KeepValue(WorkData& data, r6::Real6 value) {
  data.values.push_back(value);
  data.numbers.push_back(r6::ToDouble(value));
}

std::string ShownValue(r6::Real6 value) {
  return Shown(r6::FormatScientific(value, r6::kScientificWidth));
}

// An interval's points, the first x already read: x and f(x) in turn, x never below the x
// before it (the calculator's running sum of a positive step never falls; it may stand still).
bool ReadPoints(LineReader& reader, r6::Real6 firstX, WorkData& data, std::string& error) {
  const std::size_t lineCount = 1 + 2 * static_cast<std::size_t>(data.xCount);
  data.values.reserve(lineCount - 1);
  data.numbers.reserve(lineCount - 1);
  r6::Real6 x = firstX;
  for (int point = 0; point < data.xCount; ++point) {
    if (point > 0) {
      const r6::Real6 before = x;
      if (!reader.ReadValue(lineCount, x, error)) return false;
      if (x < before) {
        error = reader.Fault(
            reader.LinesRead(),
            con::FillMessage(con::MessageText("x falls below the x before it ('{2}' after '{1}'); "
                                              "the x values may not fall"),
                             {ShownValue(before), ShownValue(x)}));
        return false;
      }
    }
    KeepValue(data, x);
    r6::Real6 y;
    if (!reader.ReadValue(lineCount, y, error)) return false;
    KeepValue(data, y);
  }
  return reader.CheckEnd(lineCount, error);
}

// A grid's values after its two counts, X running fastest.
bool ReadGridValues(LineReader& reader, WorkData& data, std::string& error) {
  const std::size_t values = static_cast<std::size_t>(data.xCount * data.yCount);
  data.values.reserve(values);
  data.numbers.reserve(values);
  for (std::size_t k = 0; k < values; ++k) {
    r6::Real6 z;
    if (!reader.ReadValue(2 + values, z, error)) return false;
    KeepValue(data, z);
  }
  return reader.CheckEnd(2 + values, error);
}

// file = count CRLF (value CRLF){2 x count}                   an interval
//      | count CRLF count CRLF (value CRLF){count x count}     a grid
// Line 2 tells the kind: a count for a grid, a value (the first x) for an interval. The first
// fault in the order of the lines is the answer.
bool ReadLines(LineReader& reader, WorkData& data, std::string& error) {
  std::string_view first, second;
  if (!reader.ReadLine(0, first, error) ||
      !reader.CheckCount(1, first, kMaxIntervalPoints, con::MessageKey("the number of points"),
                         data.xCount, error) ||
      !reader.ReadLine(0, second, error)) {
    return false;
  }
  const bool digits = !second.empty() && std::all_of(second.begin(), second.end(), IsDigit);
  std::string notACount;
  if (digits &&
      reader.CheckCount(2, second, kMaxGridPoints, con::MessageKey("the number of points along Y"),
                        data.yCount, notACount)) {
    data.kind = WorkKind::wkGrid;
    return reader.CheckCount(1, first, kMaxGridPoints,
                             con::MessageKey("the number of points along X"), data.xCount, error) &&
           ReadGridValues(reader, data, error);
  }
  if (digits || second.empty() || (second[0] != ' ' && second[0] != '-')) {
    error = reader.Fault(
        2, con::FillMessage(con::MessageText("'{1}' is neither a count of points from 2 to {2} "
                                             "(munka2.tmp: the points along Y) nor a number in the "
                                             "17-character form (munka1.tmp: the first x, e.g. "
                                             "'{3}')"),
                            {Shown(second), std::to_string(kMaxGridPoints), Shown(kValueExample)}));
    return false;
  }
  data.kind = WorkKind::wkInterval;
  r6::Real6 firstX;
  return reader.CheckValue(2, second, firstX, error) && ReadPoints(reader, firstX, data, error);
}

// The system's reason for a failed open, in the messages' language where it is a common one.
std::string ReasonOf(int error) {
  switch (error) {
    case ENOENT:
      return con::MessageText("no such file");
    case EACCES:
      return con::MessageText("no permission to read it");
    default:
      return con::SystemErrorText(error);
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
  LineReader reader(bytes, name);
  if (reader.AtEnd()) {
    outcome.error = reader.Fault(1, con::MessageText("the file is empty"));
    return outcome;
  }
  outcome.ok = ReadLines(reader, data, outcome.error);
  return outcome;
}

ReadOutcome ReadWorkFile(const std::string& path) {
  ReadOutcome outcome;
  // O_NONBLOCK: opening a FIFO without a writer must not wait; it is refused below anyway.
  const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    const std::string reason = ReasonOf(errno);
    outcome.error =
        con::FillMessage(con::MessageText("{1}: cannot be opened ({2})"), {path, reason});
    return outcome;
  }
  struct stat status {};
  if (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    outcome.error = con::FillMessage(
        con::MessageText("{1}: not a regular file (a directory, FIFO or device), not read"),
        {path});
    return outcome;
  }
  // The buffer starts at the file's size (and one byte more, to see that it ends there), so a
  // small file costs no large buffer; it grows while a file keeps growing, up to the cap. It is
  // not cleared first: only the bytes read are looked at.
  std::size_t capacity =
      std::min<std::size_t>(static_cast<std::size_t>(status.st_size) + 1, kMaxFileBytes);
  auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
  std::size_t size = 0;
  for (;;) {
    if (size == capacity) {
      if (size >= kMaxFileBytes) break;
      capacity = std::min(2 * size, kMaxFileBytes);
      auto grown = std::make_unique_for_overwrite<char[]>(capacity);
      std::memcpy(grown.get(), bytes.get(), size);
      bytes = std::move(grown);
    }
    const ssize_t got = read(file.get(), bytes.get() + size, capacity - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const std::string reason = con::SystemErrorText(errno);
      outcome.error = con::FillMessage(con::MessageText("{1}: read error ({2})"), {path, reason});
      return outcome;
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  return ParseWorkFile(std::string_view(bytes.get(), size), path);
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
    error = con::FillMessage(con::MessageText("neither {1} nor {2} is in the working directory; "
                                              "give a file, or tabulate with exprcalc"),
                             {kIntervalFileName, kGridFileName});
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
