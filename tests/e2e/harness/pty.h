// Running a program in a pseudo-terminal whose output feeds libvterm, so a test can read the
// emulated screen's characters, colours and cursor.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

struct ScreenCell {
  std::string text;  // the cell's character as UTF-8 (" " for an empty cell)
  int fg = 7;        // PC colour index 0..15 of the foreground, mapped back from what the
  int bg = 0;        // terminal was sent (both the 16-colour indices and the VGA RGB palette)
  bool blink = false;
  bool bold = false;
};

class PtySession {
 public:
  // Starts `binary` under forkpty with TERM=xterm-256color at 80x25 in `workDir`.
  PtySession(const std::string& binary, const std::vector<std::string>& args = {},
             const std::string& workDir = "", int columns = 80, int rows = 25);
  // The same with another terminal type in TERM (e.g. "xterm" for 8 colours).
  PtySession(const std::string& binary, const std::vector<std::string>& args,
             const std::string& workDir, int columns, int rows, const std::string& term);
  ~PtySession();  // kills the child if still running
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void Send(std::string_view bytes);  // keys, as a terminal would send them
  // Pumps output into libvterm until `text` appears anywhere on the screen (or, with row > 0,
  // in that 1-based row); false on timeout.
  bool WaitForText(std::string_view text, int timeoutMs = 5000, int row = 0);
  void Pump(int milliseconds);                 // reads output for that long
  std::string RowText(int row) const;          // 1-based row, UTF-8, trailing blanks removed
  ScreenCell Cell(int column, int row) const;  // 1-based
  std::pair<int, int> Cursor() const;          // 1-based (column, row)
  std::size_t BytesReceived() const;           // total bytes the program sent to the terminal
  void Resize(int columns, int rows);
  // Waits for the child to end; its exit code, or 128+signal, or -1 on timeout.
  int WaitExit(int timeoutMs = 5000);
  // After WaitExit(): the signal that ended the child, 0 when it exited.
  int EndingSignal() const { return endingSignal_; }
  int pid() const;

  // Everything the program sent to the terminal, raw.
  const std::string& Output() const { return output_; }
  // The whole emulated screen, one line per row (each as RowText), joined with "\n".
  std::string ScreenText() const;
  // Sends a signal to the child.
  void Signal(int signal);
  // Pumps output until the cursor is at (column, row), 1-based; false on timeout.
  bool WaitForCursor(int column, int row, int timeoutMs = 5000);
  // True when the terminal is in line mode with echo, as a shell expects it after a program.
  bool LineModeWithEcho() const;

 private:
  // Reads what is there within `timeoutMs`; false when nothing came.
  bool ReadOnce(int timeoutMs);

  int pid_ = -1;
  int master_ = -1;
  int exitCode_ = -1;
  int endingSignal_ = 0;
  bool exited_ = false;
  int columns_;
  int rows_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string output_;
};

// The PC colour (0..15) nearest to an RGB colour of the VGA palette.
int NearestPcColour(int red, int green, int blue);

}  // namespace e2e
