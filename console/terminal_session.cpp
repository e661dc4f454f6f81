// Setting up and restoring the terminal, and the signal handlers that restore it on every way out.
#include "console/terminal_session.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "console/safe_write.h"

namespace con {
namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

volatile sig_atomic_t gPendingSignal = 0;
int gWakePipe[2] = {-1, -1};
termios gSavedModes{};
bool gModesSaved = false;
// The bytes that reset the attributes, show the cursor, leave keypad mode and the alternate
// screen, ready for a crash handler, which may not call curses.
char gResetBytes[256] = {};
std::size_t gResetLength = 0;
TerminalSession* gOpenSession = nullptr;
struct sigaction gCursesWinch {};
bool gWinchHooked = false;

void EmergencyRestore() {
  if (gResetLength > 0) (void)WriteAll(STDOUT_FILENO, std::string_view(gResetBytes, gResetLength));
  if (gModesSaved) tcsetattr(STDIN_FILENO, TCSANOW, &gSavedModes);
}

void Wake() {
  if (gWakePipe[1] < 0) return;
  const char byte = 0;
  ssize_t ignored = write(gWakePipe[1], &byte, 1);
  (void)ignored;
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
  Wake();
}

// The size is looked up where the wait wakes (FollowSize), not here.
void OnWindowChange(int) {
  Wake();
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
  for (int signal : kEndSignals) sigaction(signal, &action, nullptr);
  action.sa_handler = OnCrashSignal;
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  for (int signal : kCrashSignals) sigaction(signal, &action, nullptr);
  // In place of curses's own handler, which would leave the resize to its key reading.
  struct sigaction winch {};
  sigemptyset(&winch.sa_mask);
  winch.sa_handler = OnWindowChange;
  winch.sa_flags = SA_RESTART;
  gWinchHooked = sigaction(SIGWINCH, &winch, &gCursesWinch) == 0;
}

void RemoveSignalHandlers() {
  for (int signal : kEndSignals) ::signal(signal, SIG_DFL);
  for (int signal : kCrashSignals) ::signal(signal, SIG_DFL);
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

void RestoreAtExit() {
  if (gOpenSession) gOpenSession->Close();
}

}  // namespace

bool TerminalSession::Open() {
  if (open_) return true;
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  gModesSaved = tcgetattr(STDIN_FILENO, &gSavedModes) == 0;
  SCREEN* const curses = newterm(nullptr, stdout, stdin);
  if (curses == nullptr) return false;
  curses_ = curses;
  open_ = true;
  gOpenSession = this;
  static bool hooked = false;
  if (!hooked) {
    std::atexit(RestoreAtExit);
    hooked = true;
  }
  gResetLength = 0;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) AppendCapability(name);
  if (gWakePipe[0] < 0 && pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    gWakePipe[0] = gWakePipe[1] = -1;
  }
  gPendingSignal = 0;
  InstallSignalHandlers();  // after newterm(), so the handlers it saves are curses's own

  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  typeahead(-1);  // the backend reads the keys itself; a refresh always completes its frame
  idlok(stdscr, TRUE);
  curs_set(1);
  return true;
}

void TerminalSession::Close() {
  if (!open_) return;
  open_ = false;
  endwin();
  RemoveSignalHandlers();
  if (gOpenSession == this) gOpenSession = nullptr;
  delscreen(static_cast<SCREEN*>(curses_));
  curses_ = nullptr;
}

int TerminalSession::WakeDescriptor() {
  return gWakePipe[0];
}

void TerminalSession::DrainWakes() {
  if (gWakePipe[0] < 0) return;
  char drain[16];
  while (read(gWakePipe[0], drain, sizeof drain) > 0) {
  }
}

int TerminalSession::PendingSignal() {
  return gPendingSignal;
}

bool TerminalSession::FollowSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return false;
  }
  if (size.ws_row == LINES && size.ws_col == COLS) return false;
  resize_term(size.ws_row, size.ws_col);
  clearok(curscr, TRUE);
  return true;
}

}  // namespace con
