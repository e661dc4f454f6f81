// Running a program in a pseudo-terminal whose output feeds libvterm, so a test can read the
// emulated screen's characters, colours and cursor.
#pragma once

#include <termios.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness/program_wait.h"

struct VTerm;
struct VTermScreen;

namespace e2e {

// How long a wait for the screen or the program's end lasts before it counts as failed: ample for
// a loaded machine with two cores under the sanitizer; only a failing test waits it out.
inline constexpr int kWaitMs = 20000;

struct ScreenCell {
  std::string text;  // the cell's character as UTF-8 (" " for an empty cell)
  int fg = 7;        // PC colour index 0..15 of the foreground, mapped back from what the
  int bg = 0;        // terminal was sent (both the 16-colour indices and the VGA RGB palette)
  bool blink = false;
  bool bold = false;
  bool reverse = false;
  bool coloured = false;  // a colour other than the terminal's default, in front or behind
};

// How a program is started in the pseudo-terminal.
struct PtyOptions {
  std::vector<std::string> args;
  std::string workDir;
  int columns = 80;
  int rows = 25;
  std::optional<std::string> term = "xterm-256color";            // no value: TERM unset
  std::vector<std::pair<std::string, std::string>> environment;  // more variables to set
  // Started by a session leader that gives it a process group of its own in the foreground, as
  // a shell starts a job; without it the program leads an orphaned group, where the system
  // discards a stop signal.
  bool asJob = false;
};

class PtySession {
 public:
  // Starts `binary` under forkpty with TERM=xterm-256color at 80x25 in `workDir`.
  PtySession(const std::string& binary, const std::vector<std::string>& args = {},
             const std::string& workDir = "", int columns = 80, int rows = 25);
  // The same with another terminal type in TERM (e.g. "xterm" for 8 colours).
  PtySession(const std::string& binary, const std::vector<std::string>& args,
             const std::string& workDir, int columns, int rows, const std::string& term);
  PtySession(const std::string& binary, const PtyOptions& options);
  ~PtySession();  // kills the child if still running
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void Send(std::string_view bytes);  // keys, as a terminal would send them
  // The waits for the screen pump output into libvterm until what they wait for is there; false
  // on timeout, and at once when the program has ended or waits for a key without a time limit,
  // with all it was sent taken and all it sent read (its screen then shows all it will show
  // until it gets more): the screen there is then written to standard error.
  //
  // Until `text` appears anywhere on the screen (or, with row > 0, in that 1-based row).
  bool WaitForText(std::string_view text, int timeoutMs = kWaitMs, int row = 0);
  std::string RowText(int row) const;          // 1-based row, UTF-8, trailing blanks removed
  ScreenCell Cell(int column, int row) const;  // 1-based
  std::pair<int, int> Cursor() const;          // 1-based (column, row)
  std::size_t BytesReceived() const;           // total bytes the program sent to the terminal
  void Resize(int columns, int rows);
  // Waits for the child to end; its exit code, or 128+signal, or -1 on timeout.
  int WaitExit(int timeoutMs = kWaitMs);
  // After WaitExit(): the signal that ended the child, 0 when it exited.
  int EndingSignal() const { return endingSignal_; }
  // The program's process (under a session leader: the leader's child, once it is there).
  int pid() const;
  // The program's state as the system shows it ('S' sleeping, 'T' stopped...; 0 when gone).
  char ProcessState() const;
  // Pumps output until the program's state is `state`, then reads all it sent so far (once it is
  // stopped: everything it sent before the stop); false on timeout.
  bool WaitForState(char state, int timeoutMs = kWaitMs);

  // Everything the program sent to the terminal, raw.
  const std::string& Output() const { return output_; }
  // The whole emulated screen, one line per row (each as RowText), joined with "\n".
  std::string ScreenText() const;
  // Sends a signal to the child.
  void Signal(int signal);
  // Until row `row` (1-based) reads `text` exactly (trailing blanks removed).
  bool WaitForRow(int row, std::string_view text, int timeoutMs = kWaitMs);
  // Until the cursor is at (column, row), 1-based.
  bool WaitForCursor(int column, int row, int timeoutMs = kWaitMs);
  // Until what the program sent from byte `from` on holds `bytes`.
  bool WaitForOutput(std::string_view bytes, std::size_t from = 0, int timeoutMs = kWaitMs);
  // Pumps output until the program has taken every byte sent to it, waits for the next key as
  // `how` says, and everything it sent has been read here; false on timeout or once it is gone.
  // A frame is sent whole before the program waits for a key, so the screen is then complete:
  // the wait for a row or the cursor says that the program got so far, this one that it drew all
  // it had to.
  bool WaitForKeyWait(KeyWait how = KeyWait::kwEndless, int timeoutMs = kWaitMs);
  // True when the terminal is in line mode with echo, as a shell expects it after a program.
  bool LineModeWithEcho() const;
  // True when the terminal's settings are those it had before the program started.
  bool ModesAsAtStart() const;

 private:
  // Pumps output until `done()` holds (see the waits above), reading for up to `readMs` at a time.
  bool PumpUntil(const std::function<bool()>& done, int timeoutMs, int readMs);
  // True when the program will send nothing more by itself: it has ended, or it waits for a key
  // without a time limit, and nothing waits to be read on either side.
  bool Settled();
  // Reads what is there within `timeoutMs`; false when nothing came.
  bool ReadOnce(int timeoutMs);
  // Takes `count` bytes of output into the terminal and sends its answers back.
  void Take(const char* bytes, std::size_t count);
  // Reads all output there is now without waiting; false when there was none.
  bool ReadAvailable();
  // True when bytes sent to the program wait in the terminal for it to read them.
  bool InputPending() const;
  // The terminal's settings now; false when they cannot be read.
  bool ReadModes(termios& modes) const;

  int pid_ = -1;  // the child: the program, or its session leader
  bool asJob_ = false;
  mutable int programPid_ = -1;
  int master_ = -1;
  termios startModes_{};
  int exitCode_ = -1;
  int endingSignal_ = 0;
  bool exited_ = false;
  int columns_;
  int rows_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string output_;
  std::string unfinished_;  // the start of a character whose other bytes are still to come
};

// The PC colour (0..15) nearest to an RGB colour of the VGA palette.
int NearestPcColour(int red, int green, int blue);

}  // namespace e2e
