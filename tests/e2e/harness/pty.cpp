// Pseudo-terminal sessions: forkpty, and libvterm as the terminal that reads the output.
#include "harness/pty.h"

#include "harness/headless.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

struct Rgb {
  int red, green, blue;
};

// The VGA text palette, indexed by PC colour. Written out here, not taken from the console's
// colour table: the harness reads the terminal as an independent check of what the programs
// send.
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

// ANSI colour index (0..15) to PC colour: the two orders of red, green and blue differ.
constexpr std::array<int, 16> kAnsiToPc = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// The RGB value of an xterm 256-colour index from 16 up.
Rgb XtermRgb(int index) {
  if (index >= 232) {
    const int level = 8 + 10 * (index - 232);
    return {level, level, level};
  }
  static constexpr int kLevels[] = {0, 95, 135, 175, 215, 255};
  const int cube = index - 16;
  return {kLevels[cube / 36], kLevels[(cube / 6) % 6], kLevels[cube % 6]};
}

int PcColourOf(const VTermColor& colour, int fallback) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return fallback;
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    const int index = colour.indexed.idx;
    if (index < 16) return kAnsiToPc[static_cast<std::size_t>(index)];
    const Rgb rgb = XtermRgb(index);
    return NearestPcColour(rgb.red, rgb.green, rgb.blue);
  }
  return NearestPcColour(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

// Its own UTF-8 encoder, for the same reason: the cells' text must not pass through the code the
// programs use to make it.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// How many bytes at the front of `bytes` hold whole UTF-8 characters: all but an unfinished
// sequence at the end.
std::size_t WholeCharacters(std::string_view bytes) {
  const std::size_t size = bytes.size();
  for (std::size_t back = 1; back <= std::min<std::size_t>(size, 4); ++back) {
    const auto byte = static_cast<std::uint8_t>(bytes[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return back < length ? size - back : size;
  }
  return size;
}

}  // namespace

int NearestPcColour(int red, int green, int blue) {
  int best = 0;
  int bestDistance = INT_MAX;
  for (int i = 0; i < 16; ++i) {
    const Rgb& p = kVgaPalette[static_cast<std::size_t>(i)];
    const int distance = (p.red - red) * (p.red - red) + (p.green - green) * (p.green - green) +
                         (p.blue - blue) * (p.blue - blue);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

PtySession::PtySession(const std::string& binary, const std::vector<std::string>& args,
                       const std::string& workDir, int columns, int rows)
    : PtySession(binary, args, workDir, columns, rows, "xterm-256color") {}

PtySession::PtySession(const std::string& binary, const std::vector<std::string>& args,
                       const std::string& workDir, int columns, int rows, const std::string& term)
    : PtySession(binary, PtyOptions{args, workDir, columns, rows, term, {}, false}) {}

namespace {

// In the child, as a shell starts a job: the program in a process group of its own, made the
// terminal's foreground group, while this process (the session leader) waits for its end and
// ends the same way.
[[noreturn]] void RunAsJob(const std::string& binary, const PtyOptions& options) {
  const pid_t job = fork();
  if (job < 0) _exit(127);
  if (job == 0) {
    setpgid(0, 0);
    signal(SIGTTOU, SIG_IGN);  // a group not yet in the foreground may make itself so
    tcsetpgrp(STDIN_FILENO, getpgrp());
    signal(SIGTTOU, SIG_DFL);
    ExecChild(binary, options.args, options.workDir);
  }
  setpgid(job, job);
  int status = 0;
  while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) {
    signal(WTERMSIG(status), SIG_DFL);
    kill(getpid(), WTERMSIG(status));
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

}  // namespace

PtySession::PtySession(const std::string& binary, const PtyOptions& options)
    : asJob_(options.asJob), columns_(options.columns), rows_(options.rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.columns);
  size.ws_row = static_cast<unsigned short>(options.rows);
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty failed");
  }
  tcgetattr(slave, &startModes_);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    close(master_);
    if (login_tty(slave) != 0) _exit(127);
    if (options.term) {
      setenv("TERM", options.term->c_str(), 1);
    } else {
      unsetenv("TERM");
    }
    PrepareChildEnvironment(options.environment);
    if (options.asJob) RunAsJob(binary, options);
    ExecChild(binary, options.args, options.workDir);
  }
  close(slave);
  fcntl(master_, F_SETFL, O_NONBLOCK);
  vterm_ = vterm_new(options.rows, options.columns);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

PtySession::~PtySession() {
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) close(master_);
  if (vterm_) vterm_free(vterm_);
}

void PtySession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      ReadOnce(5);  // let the program drain its input while we drain its output
    } else {
      return;
    }
  }
}

bool PtySession::ReadOnce(int timeoutMs) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return false;
  char buffer[65536];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) {
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
    // The child closed the terminal (EIO on Linux): nothing more will come.
    usleep(static_cast<useconds_t>(timeoutMs) * 1000);
    return false;
  }
  Take(buffer, static_cast<std::size_t>(n));
  return true;
}

bool PtySession::ReadAvailable() {
  bool any = false;
  char buffer[65536];
  for (;;) {
    // A read that finds nothing first moves what the program wrote into the terminal's buffer,
    // so it gets every byte written before it.
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      Take(buffer, static_cast<std::size_t>(n));
      any = true;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return any;
    }
  }
}

void PtySession::Take(const char* bytes, std::size_t count) {
  output_.append(bytes, count);
  // libvterm garbles a character whose bytes come in two writes (a read may end inside one): it
  // gets whole characters only, the start of one held until the rest is there.
  unfinished_.append(bytes, count);
  const std::size_t whole = WholeCharacters(unfinished_);
  vterm_input_write(vterm_, unfinished_.data(), whole);
  unfinished_.erase(0, whole);
  // Answers the terminal would give (cursor reports and the like) go back to the program.
  char reply[4096];
  for (std::size_t r; (r = vterm_output_read(vterm_, reply, sizeof reply)) > 0;) {
    if (write(master_, reply, r) < 0) break;
  }
}

bool PtySession::WaitForText(std::string_view text, int timeoutMs, int row) {
  return PumpUntil(
      [&] {
        return row > 0 ? RowText(row).find(text) != std::string::npos
                       : ScreenText().find(text) != std::string::npos;
      },
      timeoutMs, 50);
}

bool PtySession::PumpUntil(const std::function<bool()>& done, int timeoutMs, int readMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (done()) return true;
    const auto now = Clock::now();
    if (now >= end) return false;
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count() + 1);
    if (!ReadOnce(std::min(readMs, left)) && Settled()) {
      if (done()) return true;
      std::cerr << "[harness: the program "
                << (ProgramWaitOf(pid()).gone ? "has ended" : "waits for a key")
                << " and the screen is not the one awaited; it shows:]\n"
                << ScreenText() << "\n";
      return false;
    }
  }
}

bool PtySession::Settled() {
  const int program = pid();
  auto drained = [this] { return !InputPending() && !ReadAvailable(); };
  if (ProgramWaitOf(program).gone) return drained();
  return WaitsForInputForGood(program, drained);
}

std::string PtySession::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) text += Cell(column, row).text;
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string PtySession::ScreenText() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) {
    if (row > 1) text += '\n';
    text += RowText(row);
  }
  return text;
}

ScreenCell PtySession::Cell(int column, int row) const {
  ScreenCell result;
  VTermScreenCell cell{};
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell)) {
    result.text.assign(1, ' ');
    return result;
  }
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    AppendUtf8(result.text, cell.chars[i]);
  }
  if (result.text.empty()) result.text.assign(1, ' ');
  int fg = PcColourOf(cell.fg, 7);
  int bg = PcColourOf(cell.bg, 0);
  if (cell.attrs.reverse) std::swap(fg, bg);
  result.fg = fg;
  result.bg = bg;
  result.blink = cell.attrs.blink;
  result.bold = cell.attrs.bold;
  result.reverse = cell.attrs.reverse;
  result.coloured = !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
  return result;
}

std::pair<int, int> PtySession::Cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return {pos.col + 1, pos.row + 1};
}

std::size_t PtySession::BytesReceived() const {
  return output_.size();
}

void PtySession::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  vterm_set_size(vterm_, rows, columns);
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &size);
}

int PtySession::WaitExit(int timeoutMs) {
  if (exited_) return exitCode_;
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    ReadOnce(10);
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exited_ = true;
      exitCode_ = ExitStatusOf(status);
      endingSignal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      while (ReadOnce(0)) {
      }
      return exitCode_;
    }
    if (Clock::now() >= end) return -1;
  }
}

int PtySession::pid() const {
  if (!asJob_) return pid_;
  // The session leader's only child, once it has forked it.
  const auto end = Clock::now() + std::chrono::milliseconds(kWaitMs);
  while (programPid_ < 0 && Clock::now() < end) {
    std::ifstream children("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) +
                           "/children");
    int child = -1;
    if (children >> child) {
      programPid_ = child;
    } else {
      usleep(10000);
    }
  }
  return programPid_;
}

char PtySession::ProcessState() const {
  const int program = pid();
  if (program <= 0) return 0;
  std::ifstream stat("/proc/" + std::to_string(program) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  // "pid (name) state ...": the name may hold blanks and parentheses, the last ")" ends it.
  const std::size_t end = line.rfind(')');
  if (end == std::string::npos || end + 2 >= line.size()) return 0;
  return line[end + 2];
}

bool PtySession::WaitForState(char state, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (ProcessState() != state) {
    if (Clock::now() >= end) return false;
    ReadOnce(10);
  }
  ReadAvailable();
  return true;
}

void PtySession::Signal(int signal) {
  const int program = pid();
  if (program > 0) kill(program, signal);  // never -1: that would reach every process
}

bool PtySession::ReadModes(termios& modes) const {
  const char* name = ptsname(master_);
  if (name == nullptr) return false;
  const int slave = open(name, O_RDWR | O_NOCTTY);
  if (slave < 0) return false;
  const bool read = tcgetattr(slave, &modes) == 0;
  close(slave);
  return read;
}

bool PtySession::LineModeWithEcho() const {
  termios modes{};
  return ReadModes(modes) && (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO) &&
         (modes.c_iflag & ICRNL);
}

bool PtySession::ModesAsAtStart() const {
  termios modes{};
  if (!ReadModes(modes)) return false;
  return modes.c_iflag == startModes_.c_iflag && modes.c_oflag == startModes_.c_oflag &&
         modes.c_cflag == startModes_.c_cflag && modes.c_lflag == startModes_.c_lflag &&
         std::equal(std::begin(modes.c_cc), std::end(modes.c_cc), std::begin(startModes_.c_cc));
}

bool PtySession::WaitForRow(int row, std::string_view text, int timeoutMs) {
  return PumpUntil([&] { return RowText(row) == text; }, timeoutMs, 20);
}

bool PtySession::WaitForCursor(int column, int row, int timeoutMs) {
  return PumpUntil([&] { return Cursor() == std::make_pair(column, row); }, timeoutMs, 20);
}

bool PtySession::WaitForOutput(std::string_view bytes, std::size_t from, int timeoutMs) {
  return PumpUntil(
      [&] { return from <= output_.size() && output_.find(bytes, from) != std::string::npos; },
      timeoutMs, 20);
}

bool PtySession::InputPending() const {
  const char* name = ptsname(master_);
  if (name == nullptr) return false;
  const int slave = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (slave < 0) return false;
  // Polling the program's side first moves the bytes written here into its input queue.
  pollfd fd{slave, POLLIN, 0};
  const bool pending = poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN);
  close(slave);
  return pending;
}

bool PtySession::WaitForKeyWait(KeyWait how, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  const int program = pid();
  for (;;) {
    const ProgramWait before = ProgramWaitOf(program);
    if (before.gone) return false;
    // Waiting in poll() with nothing left to read on either side, and still the same wait
    // afterwards: the program did not wake in between to send more.
    if (before.Is(how) && !InputPending() && !ReadAvailable() && ProgramWaitOf(program) == before) {
      return true;
    }
    if (Clock::now() >= end) return false;
    ReadOnce(1);
  }
}

}  // namespace e2e
