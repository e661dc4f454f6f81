// Signals as test cases: a signal with the name a parameterised test shows for it, and the end
// signals every program meets the same way (the end sequence, then the signal itself).
#pragma once

#include <signal.h>

#include <string>
#include <vector>

namespace testsupport {

struct SignalCase {
  std::string name;
  int signal;
};

// Every signal whose default action ends the process and that a program takes as a request to
// end: the classic ones, then each real-time signal (their numbers are known at run time only).
inline std::vector<SignalCase> EndSignalCases() {
  std::vector<SignalCase> cases = {
      {"INT", SIGINT},   {"TERM", SIGTERM}, {"HUP", SIGHUP},   {"QUIT", SIGQUIT},
      {"USR1", SIGUSR1}, {"USR2", SIGUSR2}, {"ALRM", SIGALRM}, {"VTALRM", SIGVTALRM},
      {"PROF", SIGPROF}, {"XCPU", SIGXCPU}, {"PWR", SIGPWR},   {"STKFLT", SIGSTKFLT},
      {"IO", SIGIO},
  };
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    cases.push_back({"RTMIN_" + std::to_string(signal - SIGRTMIN), signal});
  }
  return cases;
}

// The name of a parameterised test's case: the signal's name.
struct SignalCaseName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};

}  // namespace testsupport
