// Setting up the terminal and giving it back: one restore for the orderly end and the emergency
// path.
#include "console/backends/terminal_session.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "console/backend.h"
#include "system/signals.h"

namespace con {
namespace {

termios gSavedModes{};
bool gModesSaved = false;
// The bytes of the restore (MakeResetBytes), made at Open() so that the restore needs neither
// curses nor memory. Room for the pad characters of a slow terminal's delays, too.
char gResetBytes[2048] = {};
std::size_t gResetLength = 0;
TerminalSession* gOpenSession = nullptr;
struct sigaction gCursesWinch {};
bool gWinchHooked = false;
struct sigaction gFoundStop {};
bool gStopHooked = false;
struct sigaction gFoundContinue {};
// Set when the program goes on after a stop (or after a stop the system discarded).
volatile sig_atomic_t gResumed = 0;
// Set when a SIGCONT came while OnStop was under way (see OnContinue).
volatile sig_atomic_t gContinuedInStop = 0;

// Gives the terminal back as Open() found it: the reset bytes, then the saved modes.
// Async-signal-safe (only write() and tcsetattr() on data made at Open()): the orderly end and the
// emergency path both come here.
void RestoreTerminal() {
  const char* bytes = gResetBytes;
  std::size_t left = gResetLength;
  while (left > 0) {
    const ssize_t written = write(STDOUT_FILENO, bytes, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
  if (gModesSaved) tcsetattr(STDIN_FILENO, TCSANOW, &gSavedModes);
}

// The size is looked up where the wait wakes (FollowSize), not here.
void OnWindowChange(int) {
  WakeWaits();
}

// In place of curses's own handler, which would leave the resize to its key reading.
void HookWindowChange() {
  struct sigaction winch {};
  sigemptyset(&winch.sa_mask);
  winch.sa_handler = OnWindowChange;
  winch.sa_flags = SA_RESTART;
  gWinchHooked = sigaction(SIGWINCH, &winch, &gCursesWinch) == 0;
}

void UnhookWindowChange() {
  if (gWinchHooked) sigaction(SIGWINCH, &gCursesWinch, nullptr);
  gWinchHooked = false;
}

// A SIGCONT that interrupts OnStop (SIGTSTP being blocked only there): the stop it is about to make
// came before this continuation, so it must not be made. Seen from the interrupted context's mask,
// which holds SIGTSTP even when the continuation comes before OnStop's first instruction.
void OnContinue(int, siginfo_t*, void* context) {
  const auto* interrupted = static_cast<const ucontext_t*>(context);
  if (interrupted != nullptr && sigismember(&interrupted->uc_sigmask, SIGTSTP) == 1) {
    gContinuedInStop = 1;
  }
}

// A stop (Ctrl-Z, or SIGTSTP from outside) as a shell job: the terminal given back, then the
// stop itself by the signal's default action; once the process goes on the key wait is woken to
// set the terminal up again (Resume). Async-signal-safe, as RestoreTerminal is.
//
// The stop is made pending first (SIGTSTP is blocked in its handler): a SIGCONT from then on
// discards it, and one that came before is noted by OnContinue, the stop then discarded here. So a
// SIGCONT that follows a SIGTSTP always leaves the program running, however close they come.
void OnStop(int) {
  const int savedErrno = errno;
  RestoreTerminal();
  struct sigaction stop {};
  sigemptyset(&stop.sa_mask);
  stop.sa_handler = SIG_DFL;
  struct sigaction own {};
  sigaction(SIGTSTP, &stop, &own);
  kill(getpid(), SIGTSTP);  // one call, not raise(), which holds every signal off around it
  if (gContinuedInStop != 0) {
    struct sigaction discard {};
    sigemptyset(&discard.sa_mask);
    discard.sa_handler = SIG_IGN;  // drops the pending stop
    sigaction(SIGTSTP, &discard, nullptr);
  } else {
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);  // stops here until SIGCONT; an orphaned process
    sigprocmask(SIG_BLOCK, &only, nullptr);    // group has the stop discarded
  }
  sigaction(SIGTSTP, &own, nullptr);
  // The shell may have changed the modes meanwhile: those are the ones to give back at the end.
  gModesSaved = tcgetattr(STDIN_FILENO, &gSavedModes) == 0;
  gContinuedInStop = 0;
  gResumed = 1;
  WakeWaits();
  errno = savedErrno;
}

// A stop ignored when the session opens stays ignored.
void HookStop() {
  struct sigaction found {};
  gStopHooked = false;
  if (sigaction(SIGTSTP, nullptr, &found) != 0 || found.sa_handler == SIG_IGN) return;
  struct sigaction stop {};
  sigemptyset(&stop.sa_mask);
  stop.sa_handler = OnStop;
  stop.sa_flags = SA_RESTART;
  gStopHooked = sigaction(SIGTSTP, &stop, &gFoundStop) == 0;
  if (!gStopHooked) return;
  struct sigaction resume {};
  sigemptyset(&resume.sa_mask);
  resume.sa_sigaction = OnContinue;
  // SA_NODEFER: a SIGCONT held off while this handler runs would be discarded by the next stop
  // signal (a stop that interrupts it, with its own SIGCONT, would then never end).
  resume.sa_flags = SA_SIGINFO | SA_RESTART | SA_NODEFER;
  sigaction(SIGCONT, &resume, &gFoundContinue);
}

void UnhookStop() {
  if (gStopHooked) {
    sigaction(SIGTSTP, &gFoundStop, nullptr);
    sigaction(SIGCONT, &gFoundContinue, nullptr);
  }
  gStopHooked = false;
}

// Adds one byte to gResetBytes (a tputs() output routine); a byte past the buffer is dropped.
int AppendResetByte(int byte) {
  if (gResetLength < sizeof gResetBytes) gResetBytes[gResetLength++] = static_cast<char>(byte);
  return byte;
}

// Adds a terminal string as the terminal takes it: tputs() turns its padding marks ("$<2>") into
// the pad characters the terminal needs, or into nothing.
void AppendTerminalString(const char* value) {
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
  tputs(value, 1, AppendResetByte);
}

void AppendCapability(const char* name) {
  AppendTerminalString(tigetstr(name));
}

// The terminal's sequence that switches bracketed paste on or off, the xterm one where its
// description has none (terminals without the mode ignore it).
const char* PasteModeSequence(bool on) {
  const char* value = tigetstr(on ? "BE" : "BD");
  if (value != nullptr && value != reinterpret_cast<char*>(-1)) return value;
  return on ? "\033[?2004h" : "\033[?2004l";
}

// The bytes that reset the attributes, show the cursor, leave keypad mode, bracketed paste and the
// alternate screen, every string as tputs() gives it. The alternate screen is erased before it is
// left: a terminal that grew meanwhile may otherwise carry the cells written past its old size
// over to the shell's screen (tmux does). Without an alternate screen to leave, the cursor goes to
// the last row (the terminal stops it there), so that what comes next starts below the program's
// screen.
void MakeResetBytes() {
  gResetLength = 0;
  for (const char* name : {"sgr0", "cnorm", "rmkx"}) AppendCapability(name);
  AppendTerminalString(PasteModeSequence(false));
  const char* leave = tigetstr("rmcup");
  if (leave == nullptr || leave == reinterpret_cast<char*>(-1)) {
    const char* move = tigetstr("cup");
    if (move != nullptr && move != reinterpret_cast<char*>(-1)) {
      AppendTerminalString(tiparm(move, 998, 0));
      AppendTerminalString("\r\n");
    }
  } else {
    AppendCapability("clear");
    AppendTerminalString(leave);
  }
}

// Sends a terminal string at once. putp() goes through the C library's buffer of standard output,
// which curses (writing to the descriptor) never flushes: left there it would reach the terminal
// at the process's exit, after the restore.
void SendNow(const char* value) {
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
  putp(value);
  std::fflush(stdout);
}

void RestoreAtExit() {
  if (gOpenSession) gOpenSession->Close();
}

}  // namespace

bool TerminalSession::Open() {
  if (open_) return true;
  // The characters only: numbers keep their C form in every locale.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  InstallEndHandlers();  // before curses, so that it leaves them in place
  InstallEmergencyHandlers();
  gModesSaved = tcgetattr(STDIN_FILENO, &gSavedModes) == 0;
  // Before newterm(): curses then leaves SIGTSTP alone for good, where it would otherwise ignore
  // it during every refresh and lose a stop that comes meanwhile.
  HookStop();
  SCREEN* const curses = newterm(nullptr, stdout, stdin);
  if (curses == nullptr) {
    UnhookStop();
    return false;
  }
  curses_ = curses;
  open_ = true;
  gOpenSession = this;
  static bool hooked = false;
  if (!hooked) {
    std::atexit(RestoreAtExit);
    hooked = true;
  }
  MakeResetBytes();
  SetEmergencyRestore(RestoreTerminal);
  HookWindowChange();  // after newterm(), so the handler it saves is curses's own

  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  typeahead(-1);  // the backend reads the keys itself; a refresh always completes its frame
  idlok(stdscr, TRUE);
  curs_set(1);
  SendNow(PasteModeSequence(true));
  return true;
}

void TerminalSession::Close() {
  if (!open_) return;
  open_ = false;
  // Every frame is already sent (curses flushes each refresh), so the restore bytes come last.
  RestoreTerminal();
  SetEmergencyRestore(nullptr);
  UnhookStop();
  UnhookWindowChange();
  if (gOpenSession == this) gOpenSession = nullptr;
  delscreen(static_cast<SCREEN*>(curses_));
  curses_ = nullptr;
}

void TerminalSession::Stop() {
  if (open_ && gStopHooked) raise(SIGTSTP);
}

bool TerminalSession::Resume() {
  if (!open_ || gResumed == 0) return false;
  gResumed = 0;
  reset_prog_mode();
  for (const char* name : {"smcup", "smkx"}) SendNow(tigetstr(name));
  SendNow(PasteModeSequence(true));
  FollowSize();
  clearok(curscr, TRUE);
  return true;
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

std::optional<std::string> UnsuitableTerminal() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || term[0] == '\0') return "unset";
  // Loading the description only reads the terminal's size; a generic type such as dumb, having
  // too little for curses, loads as not found.
  int found = 0;
  if (setupterm(term, STDOUT_FILENO, &found) != OK || found != 1) return term;
  const char* address = tigetstr("cup");
  const bool addressing = address != nullptr && address != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addressing) return term;
  return std::nullopt;
}

}  // namespace con
