// The terminal as the terminal backend uses it, and every way of giving it back as it was found.
//
// Open() sets it up: a UTF-8 locale for curses, curses on standard input and output (the
// alternate screen), raw keys without echo, keypad mode, whole frames (no typeahead checks).
// Close() restores what Open() changed. Every other way out restores it too: an atexit hook for
// other exits; the end signals (SIGINT, SIGTERM, SIGHUP), which are noted for the program to end
// through the end sequence at its next output or key wait; the crash signals (SIGSEGV, SIGABRT,
// SIGBUS, SIGFPE), which restore with async-signal-safe writes and then take their course. One
// session is open at a time.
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

  // A descriptor that becomes readable when a signal or a change of the terminal's size arrives
  // (-1 when there is none); DrainWakes() empties it.
  static int WakeDescriptor();
  static void DrainWakes();
  // The end signal that arrived, or 0.
  static int PendingSignal();
  // Brings curses to the terminal's size when that changed; true when it did (the whole screen
  // is then sent again at the next refresh).
  static bool FollowSize();

 private:
  bool open_ = false;
  void* curses_ = nullptr;  // the curses SCREEN
};

}  // namespace con
