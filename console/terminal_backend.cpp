// The terminal backend: curses draws the 80x25 model at the terminal's top-left; the keys are
// read from standard input and decoded by the layer's key decoder. Frames are coalesced: the model
// is copied to the curses screen and refreshed before every wait for input, and while output
// streams at most every kRefreshIntervalMs, so a long listing does not redraw per line; curses
// then sends only what changed. The terminal itself is set up and restored by TerminalSession.
#include <curses.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <string>

#include "console/backend.h"
#include "console/codepage.h"
#include "console/signals.h"
#include "console/terminal_colours.h"
#include "console/terminal_session.h"

namespace con {
namespace {

constexpr int kRefreshIntervalMs = 30;
// How long an ESC waits for the rest of an escape sequence before it counts as the Esc key.
constexpr int kEscapeDelayMs = 25;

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
  void Pause(const Screen& screen, int milliseconds) override;
  void Finish(const Screen&) override { session_.Close(); }

 private:
  void LearnDescribedKeys();
  void Present(const Screen& screen, bool force);
  void PresentTooSmall();
  // Reads what standard input has (poll said it is readable); false when the terminal is gone.
  bool ReadKeys();

  CodePage page_;
  TerminalSession session_;
  KeyDecoder decoder_;
  ColourMode colours_ = ColourMode::cmNone;
  std::uint64_t presentedVersion_ = ~std::uint64_t{0};
  int presentedColumn_ = 0, presentedRow_ = 0;
  long long lastPresentMs_ = 0;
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
  // The locale is UTF-8 here (see TerminalSession), so the request goes out as UTF-8 text.
  const std::string request = "Kérem, nagyítsa a terminált legalább 80x25 méretűre (most " +
                              std::to_string(COLS) + "x" + std::to_string(LINES) + ").";
  mvaddnstr(0, 0, request.c_str(), COLS);
  refresh();
}

void TerminalBackend::Present(const Screen& screen, bool force) {
  if (!session_.IsOpen()) return;
  lastPresentMs_ = NowMs();
  if (!force && screen.version() == presentedVersion_ && screen.column() == presentedColumn_ &&
      screen.row() == presentedRow_) {
    return;
  }
  presentedVersion_ = screen.version();
  presentedColumn_ = screen.column();
  presentedRow_ = screen.row();
  if (COLS < kColumns || LINES < kRows) {
    PresentTooSmall();
    return;
  }
  std::array<cchar_t, kColumns> line{};
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const CellStyle style = StyleOf(colours_, screen.AttrAt(column, row));
      const wchar_t glyph = static_cast<wchar_t>(ToUnicode(page_, screen.CharAt(column, row)));
      const wchar_t text[2] = {style.blank ? L' ' : glyph, 0};
      setcchar(&line[static_cast<std::size_t>(column - 1)], text, style.attrs, 0, &style.pair);
    }
    mvadd_wchnstr(row - 1, 0, line.data(), kColumns);
  }
  move(screen.row() - 1, screen.column() - 1);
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

Key TerminalBackend::NextKey(const Screen& screen) {
  const Key gone{KeyKind::kkBreak, 0, true};
  for (;;) {
    EndIfSignalArrived(true);
    if (std::optional<Key> key = decoder_.Next()) return *key;
    Present(screen, false);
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
      if (TerminalSession::FollowSize()) Present(screen, true);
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
