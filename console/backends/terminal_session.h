// The terminal as the terminal backend uses it, and every way of giving it back as it was found.
//
// Open() sets it up: a UTF-8 locale for curses, curses on standard input and output (the
// alternate screen), raw keys without echo, keypad mode, bracketed paste, whole frames (no
// typeahead checks). Close() restores what Open() changed, with the same async-signal-safe restore
// that the signals' emergency path calls (see signals.h) while a session is open; an atexit hook
// closes a session still open at other exits. A change of the terminal's size wakes the key wait
// (WakeDescriptor() in signals.h). One session is open at a time.
#pragma once

namespace con {

class TerminalSession {
 public:
  TerminalSession() = default;
  ~TerminalSession() { Close(); }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // False when curses cannot drive the terminal; nothing is changed then.
  [[nodiscard]] bool Open();
  void Close();
  bool IsOpen() const { return open_; }

  // Stops the program as a shell job (Ctrl-Z): the terminal is given back as at the end, the
  // process stops until the shell continues it. Nothing happens where stops are ignored.
  void Stop();
  // After a stop (Ctrl-Z, or SIGTSTP from outside, including one the system discarded): sets the
  // terminal up again and returns true, the whole screen to be sent again at the next refresh.
  bool Resume();
  // Brings curses to the terminal's size when that changed; true when it did (the whole screen
  // is then sent again at the next refresh).
  static bool FollowSize();

 private:
  bool open_ = false;
  void* curses_ = nullptr;  // the curses SCREEN
};

}  // namespace con
