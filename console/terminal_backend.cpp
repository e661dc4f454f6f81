// The terminal backend: ncursesw draws the 80x25 model at the terminal's top-left and delivers
// the keys. Frames are coalesced: the model is copied to the curses screen and refreshed before
// every wait for input, and while output streams at most every kRefreshIntervalMs, so a long
// listing does not redraw per line; curses then sends only what changed.
//
// Every way out restores the terminal: Finish() at the end sequence, the destructor and an atexit
// hook for other exits, SIGINT/SIGTERM/SIGHUP end the program through the end sequence (the
// signal is noted and raised as a program end at the next output or key wait), and crash signals
// write the saved reset sequence, restore the terminal modes and re-raise.
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstring>
#include <deque>
#include <string>

#include "console/backend.h"
#include "console/codepage.h"

namespace con {
namespace {

constexpr int kRefreshIntervalMs = 30;
constexpr int kEscapeDelayMs = 25;

// ---- Signals -----------------------------------------------------------------------------------

volatile sig_atomic_t gPendingSignal = 0;
int gSignalPipe[2] = {-1, -1};
termios gSavedModes{};
bool gModesSaved = false;
// The bytes that leave the alternate screen and reset the modes, ready for a crash handler.
char gResetBytes[256] = {};
std::size_t gResetLength = 0;

void EmergencyRestore() {
  if (gResetLength > 0) {
    ssize_t ignored = write(STDOUT_FILENO, gResetBytes, gResetLength);
    (void)ignored;
  }
  if (gModesSaved) tcsetattr(STDIN_FILENO, TCSANOW, &gSavedModes);
}

void OnEndSignal(int signal) {
  if (gPendingSignal != 0) {
    // A second request while the first is still being handled: end now.
    EmergencyRestore();
    ::signal(signal, SIG_DFL);
    raise(signal);
    return;
  }
  gPendingSignal = signal;
  if (gSignalPipe[1] >= 0) {
    const char byte = 1;
    ssize_t ignored = write(gSignalPipe[1], &byte, 1);
    (void)ignored;
  }
}

// ncurses notes a resize in its own SIGWINCH handler and reports it at the next read, but a
// resize that lands between that read and poll() would not wake poll(). This handler runs
// ncurses's one, then wakes poll() through the pipe.
struct sigaction gCursesWinch {};
bool gWinchHooked = false;

void OnWindowChange(int signal) {
  if (!(gCursesWinch.sa_flags & SA_SIGINFO) && gCursesWinch.sa_handler != SIG_DFL &&
      gCursesWinch.sa_handler != SIG_IGN) {
    gCursesWinch.sa_handler(signal);
  }
  if (gSignalPipe[1] >= 0) {
    const char byte = 0;
    ssize_t ignored = write(gSignalPipe[1], &byte, 1);
    (void)ignored;
  }
}

void OnCrashSignal(int signal) {
  EmergencyRestore();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void InstallSignalHandlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnEndSignal;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  action.sa_handler = OnCrashSignal;
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) sigaction(signal, &action, nullptr);
  // Installed after newterm(), so the handler it saves is ncurses's own.
  struct sigaction winch {};
  sigemptyset(&winch.sa_mask);
  winch.sa_handler = OnWindowChange;
  winch.sa_flags = SA_RESTART;
  gWinchHooked = sigaction(SIGWINCH, &winch, &gCursesWinch) == 0;
}

void RemoveSignalHandlers() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) {
    ::signal(signal, SIG_DFL);
  }
  if (gWinchHooked) sigaction(SIGWINCH, &gCursesWinch, nullptr);
  gWinchHooked = false;
}

void AppendCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
  const std::size_t length = std::strlen(value);
  if (gResetLength + length >= sizeof gResetBytes) return;
  std::memcpy(gResetBytes + gResetLength, value, length);
  gResetLength += length;
}

// ---- Colours ------------------------------------------------------------------------------------

struct Rgb {
  int red, green, blue;
};

// The VGA text palette, indexed by PC colour.
constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// PC colour to ANSI colour index: the two orders of blue, green and red differ.
constexpr std::array<short, 16> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

Rgb XtermRgb(int index) {
  if (index >= 232) {
    const int level = 8 + 10 * (index - 232);
    return {level, level, level};
  }
  static constexpr int kLevels[] = {0, 95, 135, 175, 215, 255};
  const int cube = index - 16;
  return {kLevels[cube / 36], kLevels[(cube / 6) % 6], kLevels[cube % 6]};
}

// The xterm colour from 16 up nearest to `rgb` (the first 16 depend on the terminal's theme).
int NearestXtermIndex(const Rgb& rgb) {
  int best = 16;
  int bestDistance = 1 << 30;
  for (int index = 16; index < 256; ++index) {
    const Rgb c = XtermRgb(index);
    const int distance = (c.red - rgb.red) * (c.red - rgb.red) +
                         (c.green - rgb.green) * (c.green - rgb.green) +
                         (c.blue - rgb.blue) * (c.blue - rgb.blue);
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

enum class ColourMode : std::uint8_t { cmNone, cm8, cm16, cm256, cmDirect };

// ---- The backend -------------------------------------------------------------------------------

class TerminalBackend;
TerminalBackend* gActive = nullptr;

class TerminalBackend : public Backend {
 public:
  explicit TerminalBackend(CodePage page) : page_(page) {}
  ~TerminalBackend() override { Restore(); }

  bool Open();

  Key NextKey(const Screen& screen) override;
  bool KeyReady(const Screen& screen) override;
  void Changed(const Screen& screen) override;
  void Bell() override { beep(); }
  void Pause(const Screen& screen, int milliseconds) override;
  void Finish(const Screen&) override { Restore(); }

  void Restore();

 private:
  void SetUpColours();
  void DefineCommonKeys();
  // The curses attributes and colour pair of a PC attribute byte; `blank` is set when the cell
  // must show a blank (black on black where the terminal lacks the pair).
  void StyleOf(std::uint8_t attribute, attr_t& attrs, int& pair, bool& blank) const;
  void Present(const Screen& screen, bool force);
  void PresentTooSmall();
  // Moves every key curses has into the queue; true when the terminal changed size.
  bool ReadAvailable();
  void Translate(int status, wint_t character);
  void ThrowIfSignalled(bool always);
  long long NowMs() const;

  CodePage page_;
  SCREEN* curses_ = nullptr;
  bool open_ = false;
  ColourMode mode_ = ColourMode::cmNone;
  std::deque<Key> keys_;
  std::uint64_t presentedVersion_ = ~std::uint64_t{0};
  int presentedColumn_ = 0, presentedRow_ = 0;
  long long lastPresentMs_ = 0;
  bool signalReported_ = false;
};

void RestoreAtExit() {
  if (gActive) gActive->Restore();
}

bool TerminalBackend::Open() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  gModesSaved = tcgetattr(STDIN_FILENO, &gSavedModes) == 0;
  curses_ = newterm(nullptr, stdout, stdin);
  if (curses_ == nullptr) return false;
  open_ = true;
  gActive = this;
  static bool hooked = false;
  if (!hooked) {
    std::atexit(RestoreAtExit);
    hooked = true;
  }
  gResetLength = 0;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) AppendCapability(name);
  if (gSignalPipe[0] < 0 && pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    gSignalPipe[0] = gSignalPipe[1] = -1;
  }
  gPendingSignal = 0;
  InstallSignalHandlers();

  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  idlok(stdscr, TRUE);
  curs_set(1);
  DefineCommonKeys();
  SetUpColours();
  return true;
}

// Terminals differ in what their cursor and function keys send (normal or application mode,
// xterm or rxvt style); these are understood whatever the terminal description says.
void TerminalBackend::DefineCommonKeys() {
  struct Sequence {
    const char* bytes;
    int key;
  };
  static constexpr Sequence kSequences[] = {
      {"\033[A", KEY_UP},      {"\033[B", KEY_DOWN},    {"\033[C", KEY_RIGHT},
      {"\033[D", KEY_LEFT},    {"\033OA", KEY_UP},      {"\033OB", KEY_DOWN},
      {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},    {"\033[H", KEY_HOME},
      {"\033[F", KEY_END},     {"\033OH", KEY_HOME},    {"\033OF", KEY_END},
      {"\033[1~", KEY_HOME},   {"\033[4~", KEY_END},    {"\033[7~", KEY_HOME},
      {"\033[8~", KEY_END},    {"\033[2~", KEY_IC},     {"\033[3~", KEY_DC},
      {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},  {"\033OP", KEY_F(1)},
      {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},    {"\033OS", KEY_F(4)},
      {"\033[11~", KEY_F(1)},  {"\033[12~", KEY_F(2)},  {"\033[13~", KEY_F(3)},
      {"\033[14~", KEY_F(4)},  {"\033[15~", KEY_F(5)},  {"\033[17~", KEY_F(6)},
      {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)},  {"\033[20~", KEY_F(9)},
      {"\033[21~", KEY_F(10)}, {"\033[23~", KEY_F(11)}, {"\033[24~", KEY_F(12)},
  };
  for (const Sequence& sequence : kSequences) define_key(sequence.bytes, sequence.key);
}

void TerminalBackend::SetUpColours() {
  if (!has_colors()) return;
  start_color();
  if (COLORS >= 0x1000000 && COLOR_PAIRS > 128) {
    mode_ = ColourMode::cmDirect;
  } else if (COLORS >= 256 && COLOR_PAIRS > 128) {
    mode_ = ColourMode::cm256;
  } else if (COLORS >= 16 && COLOR_PAIRS > 128) {
    mode_ = ColourMode::cm16;
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    mode_ = ColourMode::cm8;
  } else {
    return;
  }
  auto colourOf = [this](int pc) -> int {
    const Rgb& rgb = kVgaPalette[static_cast<std::size_t>(pc)];
    switch (mode_) {
      case ColourMode::cmDirect:
        return (rgb.red << 16) | (rgb.green << 8) | rgb.blue;
      case ColourMode::cm256:
        return NearestXtermIndex(rgb);
      case ColourMode::cm16:
        return kPcToAnsi[static_cast<std::size_t>(pc)];
      default:
        return kPcToAnsi[static_cast<std::size_t>(pc & 7)];
    }
  };
  if (mode_ == ColourMode::cm8) {
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 8; ++fg) {
        if (fg + 8 * bg > 0) init_extended_pair(fg + 8 * bg, colourOf(fg), colourOf(bg));
      }
    }
    return;
  }
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg)
      init_extended_pair(1 + fg + 16 * bg, colourOf(fg), colourOf(bg));
  }
}

void TerminalBackend::StyleOf(std::uint8_t attribute, attr_t& attrs, int& pair, bool& blank) const {
  const int fg = attribute & 0x0F;
  const int bg = (attribute >> 4) & 0x07;
  attrs = (attribute & kBlink) ? A_BLINK : A_NORMAL;
  blank = false;
  switch (mode_) {
    case ColourMode::cmNone:
      pair = 0;
      if (fg >= 8) attrs |= A_BOLD;
      if (bg != 0) attrs |= A_REVERSE;
      break;
    case ColourMode::cm8:
      // Bright colours as bold. Pair 0 is the terminal's own default, so the two colours on
      // black that would need it differ: black shows as a blank, dark grey as light grey.
      if (fg >= 8) attrs |= A_BOLD;
      pair = (fg & 7) + 8 * bg;
      if (pair == 0) {
        pair = 7;
        blank = fg == 0;
        attrs &= ~A_BOLD;
      }
      break;
    default:
      pair = 1 + fg + 16 * bg;
      break;
  }
}

void TerminalBackend::PresentTooSmall() {
  erase();
  // The locale is UTF-8 here (see Open), so the request goes out as UTF-8 text.
  const std::string request = "Kérem, nagyítsa a terminált legalább 80x25 méretűre (most " +
                              std::to_string(COLS) + "x" + std::to_string(LINES) + ").";
  mvaddnstr(0, 0, request.c_str(), COLS);
  refresh();
}

void TerminalBackend::Present(const Screen& screen, bool force) {
  if (!open_) return;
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
      attr_t attrs;
      int pair;
      bool blank;
      StyleOf(screen.AttrAt(column, row), attrs, pair, blank);
      wchar_t text[2] = {
          blank ? L' ' : static_cast<wchar_t>(ToUnicode(page_, screen.CharAt(column, row))), 0};
      setcchar(&line[static_cast<std::size_t>(column - 1)], text, attrs, 0, &pair);
    }
    mvadd_wchnstr(row - 1, 0, line.data(), kColumns);
  }
  move(screen.row() - 1, screen.column() - 1);
  refresh();
}

long long TerminalBackend::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TerminalBackend::ThrowIfSignalled(bool always) {
  if (gPendingSignal == 0 || (signalReported_ && !always)) return;
  signalReported_ = true;
  throw ProgramEnd{128 + gPendingSignal, false, {}};
}

void TerminalBackend::Changed(const Screen& screen) {
  ThrowIfSignalled(false);
  if (NowMs() - lastPresentMs_ >= kRefreshIntervalMs) Present(screen, false);
}

// The curses key codes that are PC extended keys, with their scan codes.
struct ExtendedKey {
  int key;
  std::uint8_t scan;
};
constexpr ExtendedKey kExtendedKeys[] = {
    {KEY_F(1), scan::kF1},     {KEY_F(2), scan::kF1 + 1},    {KEY_F(3), scan::kF1 + 2},
    {KEY_F(4), scan::kF1 + 3}, {KEY_F(5), scan::kF1 + 4},    {KEY_F(6), scan::kF1 + 5},
    {KEY_F(7), scan::kF1 + 6}, {KEY_F(8), scan::kF1 + 7},    {KEY_F(9), scan::kF1 + 8},
    {KEY_F(10), scan::kF10},   {KEY_F(11), scan::kF11},      {KEY_F(12), scan::kF12},
    {KEY_HOME, scan::kHome},   {KEY_UP, scan::kUp},          {KEY_PPAGE, scan::kPageUp},
    {KEY_LEFT, scan::kLeft},   {KEY_RIGHT, scan::kRight},    {KEY_END, scan::kEnd},
    {KEY_DOWN, scan::kDown},   {KEY_NPAGE, scan::kPageDown}, {KEY_IC, scan::kInsert},
    {KEY_DC, scan::kDelete},
};

void TerminalBackend::Translate(int status, wint_t character) {
  auto plain = [this](std::uint8_t code) { keys_.push_back(Key{KeyKind::kkCharacter, code}); };
  if (status == KEY_CODE_YES) {
    const int key = static_cast<int>(character);
    for (const ExtendedKey& extended : kExtendedKeys) {
      if (extended.key == key) {
        keys_.push_back(Key{KeyKind::kkExtended, extended.scan});
        return;
      }
    }
    if (key == KEY_BACKSPACE) plain(kKeyBackspace);
    if (key == KEY_ENTER) plain(kKeyEnter);
    return;  // other keys have no PC code
  }
  switch (character) {
    case 3:
      keys_.push_back(Key{KeyKind::kkBreak, 0});
      return;
    case 8:
    case 127:
      return plain(kKeyBackspace);
    case '\r':
    case '\n':
      return plain(kKeyEnter);
    default:
      break;
  }
  if (character < 0x80) return plain(static_cast<std::uint8_t>(character));
  const int byte = FromUnicode(page_, static_cast<char32_t>(character));
  if (byte >= 0) plain(static_cast<std::uint8_t>(byte));
}

bool TerminalBackend::ReadAvailable() {
  bool resized = false;
  for (;;) {
    wint_t character = 0;
    const int status = get_wch(&character);
    if (status == ERR) return resized;
    if (status == KEY_CODE_YES && character == KEY_RESIZE) {
      resized = true;
      continue;
    }
    Translate(status, character);
  }
}

Key TerminalBackend::NextKey(const Screen& screen) {
  for (;;) {
    ThrowIfSignalled(true);
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    Present(screen, false);
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {gSignalPipe[0], POLLIN, 0}};
    const int ready = poll(fds, gSignalPipe[0] >= 0 ? 2 : 1, -1);
    if (ready < 0 && errno != EINTR) return Key{KeyKind::kkBreak, 0, true};
    if (ready > 0 && (fds[1].revents & POLLIN)) {
      char drain[16];
      while (read(gSignalPipe[0], drain, sizeof drain) > 0) {
      }
    }
    if (ReadAvailable()) Present(screen, true);
    if (keys_.empty() && ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      return Key{KeyKind::kkBreak, 0, true};  // the terminal is gone
    }
  }
}

bool TerminalBackend::KeyReady(const Screen& screen) {
  ThrowIfSignalled(false);
  Present(screen, false);
  if (ReadAvailable()) Present(screen, true);
  return !keys_.empty();
}

void TerminalBackend::Pause(const Screen& screen, int milliseconds) {
  Present(screen, false);
  const long long end = NowMs() + milliseconds;
  for (long long left = milliseconds; left > 0; left = end - NowMs()) {
    ThrowIfSignalled(false);
    pollfd fd{gSignalPipe[0], POLLIN, 0};
    poll(&fd, gSignalPipe[0] >= 0 ? 1 : 0, static_cast<int>(left));
    if (gPendingSignal != 0) break;
  }
  ThrowIfSignalled(false);
}

void TerminalBackend::Restore() {
  if (!open_) return;
  open_ = false;
  endwin();
  RemoveSignalHandlers();
  if (gActive == this) gActive = nullptr;
  delscreen(curses_);
  curses_ = nullptr;
}

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend(CodePage page) {
  auto backend = std::make_unique<TerminalBackend>(page);
  if (!backend->Open()) return nullptr;
  return backend;
}

}  // namespace con
