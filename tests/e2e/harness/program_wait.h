// What a program under test is doing, as the system shows it: whether it sleeps waiting for input,
// and with or without a time limit. The harnesses use it to know that a program has acted on
// everything it was given and now waits for more.
#pragma once

namespace e2e {

// How the program waits for its next key.
enum class KeyWait {
  kwEndless,  // without a time limit: it has acted on every key it was sent
  kwTimed,    // with one, as for the rest of an escape sequence
};

// How the program's main thread waits, as the system shows it.
struct ProgramWait {
  bool gone = false;     // the process has ended
  bool polling = false;  // it sleeps in poll()
  int limit = 0;         // 1: with a time limit, -1: without one, 0: not known
  long sleeps = -1;      // how often it went to sleep so far: a wait begun again counts anew

  bool Is(KeyWait how) const {
    return polling && (limit == 0 || (limit > 0) == (how == KeyWait::kwTimed));
  }
  // Asleep in poll() with no time limit, for certain: nothing but input or a signal wakes it.
  bool WaitsEndlessly() const { return polling && limit < 0; }
  bool operator==(const ProgramWait&) const = default;
};

// The state of the main thread of process `pid` now.
ProgramWait ProgramWaitOf(int pid);

// True when `pid` sleeps in poll() without a time limit and stays in that same wait while
// `drained()` runs; `drained()` reads whatever the program sent, returning true when there was
// nothing (and nothing of the test's input waits for the program). Such a program does nothing more
// until it is given input or a signal.
template <typename Drained>
bool WaitsForInputForGood(int pid, Drained drained) {
  const ProgramWait before = ProgramWaitOf(pid);
  return before.WaitsEndlessly() && drained() && ProgramWaitOf(pid) == before;
}

}  // namespace e2e
