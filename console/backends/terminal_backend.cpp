// The terminal backend: curses draws the model at the terminal's top-left; the keys are
// read from standard input and decoded by the layer's key decoder. Frames are coalesced: the model
// is copied to the curses screen and refreshed before every wait for input, and while output
// streams at most every kRefreshIntervalMs, so a long listing does not redraw per line; curses
// then sends only what changed. The terminal itself is set up and restored by TerminalSession.
//
// A terminal with fewer rows than the model (24 for the 80x25 model) shows a view of the model's
// rows that keeps the cursor in sight: rows 1-24, or rows 2-25 while the cursor is on row 25. A
// terminal smaller than 80x24 shows the request to enlarge it, and the keys typed meanwhile wait
// until the terminal is big enough again (a keyboard break excepted). Once the layer asks for the
// changes of the terminal's size, each one is reported as a key (kkResize) for the layer to resize
// the model; the model may be larger than the terminal until then, and its top-left part shows.
#include <curses.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/backends/terminal_colours.h"
#include "console/backends/terminal_session.h"
#include "console/codepage.h"
#include "system/messages.h"
#include "system/signals.h"

namespace con {
namespace {

constexpr int kRefreshIntervalMs = 30;
// How long an ESC waits for the rest of an escape sequence before it counts as the Esc key: long
// enough for a sequence split over a slow link (ssh), short enough for Esc to feel immediate.
constexpr int kEscapeDelayMs = 100;
// The fewest rows shown: the 80x25 model's rows but one, the view then following the cursor.
constexpr int kLeastRows = kRows - 1;

// The terminal description's strings of the keys that have a code, in case the terminal sends
// other sequences than the common ones.
struct DescribedKey {
  const char* capability;
  Key key;
};
const DescribedKey kDescribedKeys[] = {
    {"kcuu1", {KeyKind::kkExtended, scan::kUp}},
    {"kcud1", {KeyKind::kkExtended, scan::kDown}},
    {"kcub1", {KeyKind::kkExtended, scan::kLeft}},
    {"kcuf1", {KeyKind::kkExtended, scan::kRight}},
    {"khome", {KeyKind::kkExtended, scan::kHome}},
    {"kend", {KeyKind::kkExtended, scan::kEnd}},
    {"kpp", {KeyKind::kkExtended, scan::kPageUp}},
    {"knp", {KeyKind::kkExtended, scan::kPageDown}},
    {"kich1", {KeyKind::kkExtended, scan::kInsert}},
    {"kdch1", {KeyKind::kkExtended, scan::kDelete}},
    {"kf1", {KeyKind::kkExtended, scan::kF1}},
    {"kf2", {KeyKind::kkExtended, scan::kF1 + 1}},
    {"kf3", {KeyKind::kkExtended, scan::kF1 + 2}},
    {"kf4", {KeyKind::kkExtended, scan::kF1 + 3}},
    {"kf5", {KeyKind::kkExtended, scan::kF1 + 4}},
    {"kf6", {KeyKind::kkExtended, scan::kF1 + 5}},
    {"kf7", {KeyKind::kkExtended, scan::kF1 + 6}},
    {"kf8", {KeyKind::kkExtended, scan::kF1 + 7}},
    {"kf9", {KeyKind::kkExtended, scan::kF1 + 8}},
    {"kf10", {KeyKind::kkExtended, scan::kF10}},
    {"kf11", {KeyKind::kkExtended, scan::kF11}},
    {"kf12", {KeyKind::kkExtended, scan::kF12}},
    {"kent", {KeyKind::kkCharacter, kKeyEnter}},
};

// `text` in rows of at most `width` characters, broken at blanks (a longer word is cut).
std::vector<std::wstring> WrapWords(const std::wstring& text, std::size_t width) {
  std::vector<std::wstring> rows;
  std::wstring rest = text;
  while (rest.size() > width) {
    std::size_t cut = rest.rfind(L' ', width);
    if (cut == std::wstring::npos || cut == 0) {
      rows.push_back(rest.substr(0, width));
      rest.erase(0, width);
      continue;
    }
    rows.push_back(rest.substr(0, cut));
    rest.erase(0, cut + 1);
  }
  rows.push_back(rest);
  return rows;
}

bool TooSmall() {
  return COLS < kColumns || LINES < kLeastRows;
}

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class TerminalBackend : public Backend {
 public:
  explicit TerminalBackend(CodePage page) : page_(page), decoder_(page, KeySyntax::ksTerminal) {}

  bool Open();

  Key NextKey(const Screen& screen) override;
  void Changed(const Screen& screen) override;
  void EndIfSignalled() override { EndIfSignalArrived(false); }
  void Bell() override { beep(); }
  bool ShowsColours() const override { return colours_ != ColourMode::cmNone; }
  ScreenSize TerminalSize() const override { return {COLS, LINES}; }
  void ReportSizeChanges() override {
    reportsSizes_ = true;
    reportedSize_ = TerminalSize();
  }
  void Pause(const Screen& screen, int milliseconds) override;
  void Finish(const Screen&) override { session_.Close(); }

 private:
  void LearnDescribedKeys();
  void Present(const Screen& screen, bool force);
  void PresentTooSmall();
  // Reads what standard input has (poll said it is readable); false when the terminal is gone.
  bool ReadKeys();
  // The next key to act on: a held one first; none while the terminal is too small, when the
  // keys decoded are held instead (a keyboard break is taken at once).
  std::optional<Key> TakeKey();

  CodePage page_;
  TerminalSession session_;
  KeyDecoder decoder_;
  std::deque<Key> held_;  // typed while the terminal was too small
  bool requestShown_ = false;
  bool reportsSizes_ = false;
  ScreenSize reportedSize_;  // the terminal's size last reported
  ColourMode colours_ = ColourMode::cmNone;
  std::uint64_t presentedVersion_ = ~std::uint64_t{0};
  int presentedColumn_ = 0, presentedRow_ = 0;
  long long lastPresentMs_ = 0;
  std::vector<cchar_t> line_;  // one model row as curses cells
};

bool TerminalBackend::Open() {
  if (!session_.Open()) return false;
  LearnDescribedKeys();
  colours_ = SetUpColours();
  return true;
}

void TerminalBackend::LearnDescribedKeys() {
  for (const DescribedKey& described : kDescribedKeys) {
    const char* value = tigetstr(described.capability);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) continue;
    decoder_.AddSequence(value, described.key);
  }
}

void TerminalBackend::PresentTooSmall() {
  erase();
  const std::string utf8 =
      FillMessage(MessageText("Please enlarge the terminal to at least 80x24 (now {1}x{2})."),
                  {std::to_string(COLS), std::to_string(LINES)});
  std::wstring request;
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Decoded decoded = DecodeUtf8(std::string_view(utf8).substr(at));
    if (decoded.fault == Utf8Fault::ufNone) request += static_cast<wchar_t>(decoded.character);
    at += decoded.length;
  }
  const std::vector<std::wstring> rows = WrapWords(request, static_cast<std::size_t>(COLS));
  for (std::size_t row = 0; row < rows.size() && row < static_cast<std::size_t>(LINES); ++row) {
    mvaddnwstr(static_cast<int>(row), 0, rows[row].c_str(), COLS);
  }
  requestShown_ = true;
  refresh();
}

void TerminalBackend::Present(const Screen& screen, bool force) {
  if (!session_.IsOpen()) return;
  if (session_.Resume()) force = true;
  lastPresentMs_ = NowMs();
  if (!force && screen.version() == presentedVersion_ && screen.column() == presentedColumn_ &&
      screen.row() == presentedRow_) {
    return;
  }
  presentedVersion_ = screen.version();
  presentedColumn_ = screen.column();
  presentedRow_ = screen.row();
  if (TooSmall()) {
    PresentTooSmall();
    return;
  }
  if (requestShown_) {
    erase();  // the request may reach past the model's columns
    requestShown_ = false;
  }
  // The model rows and columns shown, and the model row shown on the terminal's first row.
  const int shown = std::min(LINES, screen.height());
  const int shownColumns = std::min(COLS, screen.width());
  const int top = screen.row() > shown ? screen.row() - shown + 1 : 1;
  line_.resize(static_cast<std::size_t>(shownColumns));
  for (int row = top; row < top + shown; ++row) {
    for (int column = 1; column <= shownColumns; ++column) {
      const CellStyle style = StyleOf(colours_, screen.AttrAt(column, row));
      const wchar_t glyph = static_cast<wchar_t>(ToUnicode(page_, screen.CharAt(column, row)));
      const wchar_t text[2] = {style.blank ? L' ' : glyph, 0};
      setcchar(&line_[static_cast<std::size_t>(column - 1)], text, style.attrs, 0, &style.pair);
    }
    mvadd_wchnstr(row - top, 0, line_.data(), shownColumns);
  }
  move(screen.row() - top, std::min(screen.column(), shownColumns) - 1);
  refresh();
}

void TerminalBackend::Changed(const Screen& screen) {
  if (NowMs() - lastPresentMs_ >= kRefreshIntervalMs) Present(screen, false);
}

bool TerminalBackend::ReadKeys() {
  char bytes[256];
  ssize_t n;
  do {
    n = read(STDIN_FILENO, bytes, sizeof bytes);
  } while (n < 0 && errno == EINTR);
  if (n < 0 && errno == EAGAIN) return true;
  if (n <= 0) return false;
  decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)));
  return true;
}

std::optional<Key> TerminalBackend::TakeKey() {
  if (TooSmall()) {
    while (std::optional<Key> key = decoder_.Next()) {
      if (key->kind == KeyKind::kkBreak || key->kind == KeyKind::kkStop) return key;
      held_.push_back(*key);
    }
    return std::nullopt;
  }
  if (held_.empty()) return decoder_.Next();
  const Key key = held_.front();
  held_.pop_front();
  return key;
}

Key TerminalBackend::NextKey(const Screen& screen) {
  const Key gone{KeyKind::kkBreak, 0, true};
  for (;;) {
    EndIfSignalArrived(true);
    if (reportsSizes_ && TerminalSize() != reportedSize_) {
      reportedSize_ = TerminalSize();
      return {KeyKind::kkResize};
    }
    if (std::optional<Key> key = TakeKey()) {
      if (key->kind != KeyKind::kkStop) return *key;
      session_.Stop();  // Present() sets the terminal up again once the program goes on
      continue;
    }
    Present(screen, false);
    if (reportsSizes_ && TerminalSize() != reportedSize_) continue;  // changed during a stop
    const int wake = WakeDescriptor();
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake, POLLIN, 0}};
    const int timeout = decoder_.AwaitsEscapeTail() ? kEscapeDelayMs : -1;
    const int ready = poll(fds, wake >= 0 ? 2 : 1, timeout);
    if (ready < 0 && errno != EINTR) return gone;
    if (ready == 0) {
      decoder_.TimeOut();
      continue;
    }
    if (ready < 0) continue;
    if (fds[1].revents & POLLIN) {
      DrainWakes();
      // A change reported is drawn by the program at the new size instead.
      if (TerminalSession::FollowSize() && !reportsSizes_) Present(screen, true);
    }
    if (fds[0].revents & POLLIN) {
      if (!ReadKeys()) return gone;
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      return gone;  // the terminal is gone
    }
  }
}

void TerminalBackend::Pause(const Screen& screen, int milliseconds) {
  Present(screen, false);
  const long long end = NowMs() + milliseconds;
  const int wake = WakeDescriptor();
  for (long long left = milliseconds; left > 0; left = end - NowMs()) {
    EndIfSignalArrived(false);
    pollfd fd{wake, POLLIN, 0};
    if (poll(&fd, wake >= 0 ? 1 : 0, static_cast<int>(left)) > 0) {
      DrainWakes();
      if (TerminalSession::FollowSize()) Present(screen, true);
    }
    if (PendingEndSignal() != 0) break;
  }
  EndIfSignalArrived(false);
}

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend(CodePage page) {
  auto backend = std::make_unique<TerminalBackend>(page);
  if (!backend->Open()) return nullptr;
  return backend;
}

}  // namespace con
