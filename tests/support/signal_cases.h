// Signals as test cases: a signal with the name a parameterised test shows for it, and the end
// signals every program meets the same way (the end sequence, then the signal itself).
#pragma once

#include <signal.h>

#include <string>

namespace testsupport {

struct SignalCase {
  const char* name;
  int signal;
};

inline constexpr SignalCase kEndSignalCases[] = {
    {"INT", SIGINT},   {"TERM", SIGTERM}, {"HUP", SIGHUP},   {"QUIT", SIGQUIT},
    {"USR1", SIGUSR1}, {"USR2", SIGUSR2}, {"ALRM", SIGALRM}, {"VTALRM", SIGVTALRM},
    {"PROF", SIGPROF}, {"XCPU", SIGXCPU},
};

// The name of a parameterised test's case: the signal's name.
struct SignalCaseName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};

}  // namespace testsupport
