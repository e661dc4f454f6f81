// The signal table and its handlers. The handlers only set a flag, write to the wake pipe, call
// the registered restore and RemovePendingFileNames, and raise: all async-signal-safe.
#include "system/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>
#include <span>

#include "system/program_end.h"
#include "system/safe_write.h"

namespace con {
namespace {

constexpr int kEndSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
                               SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};
constexpr int kEmergencySignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

volatile sig_atomic_t gPendingSignal = 0;
bool gSignalReported = false;
int gWakePipe[2] = {-1, -1};
std::atomic<void (*)()> gEmergencyRestore{nullptr};
static_assert(std::atomic<void (*)()>::is_always_lock_free);
// The actions the emergency signals found at installation, in kEmergencySignals' order: where a
// fault goes on after the emergency path (a sanitizer's handler, when there is one).
struct sigaction gFoundEmergencyActions[std::size(kEmergencySignals)] = {};
// A stack of its own for the handlers, so that a stack overflow still reaches the emergency path.
alignas(16) char gHandlerStack[64 * 1024];

// The terminal given back and no temporary name left: what every end that cannot run the end
// sequence still does.
void EndInEmergency() {
  const int savedErrno = errno;
  if (void (*restore)() = gEmergencyRestore.load()) restore();
  RemovePendingFileNames();
  errno = savedErrno;
}

void RaiseDefault(int signal) {
  ::signal(signal, SIG_DFL);
  raise(signal);  // delivered as soon as the handler returns, the signal being blocked in it
}

void OnEndSignal(int signal) {
  if (gPendingSignal != 0) {
    // A second request while the first is still being handled: end now.
    EndInEmergency();
    RaiseDefault(signal);
    return;
  }
  gPendingSignal = signal;
  WakeWaits();
}

// A fault of the instruction itself repeats when the handler returns: it goes on into the action
// found at start, which sees the real fault. Other emergency signals are raised again.
void OnEmergencySignal(int signal, siginfo_t* info, void*) {
  EndInEmergency();
  const bool instructionFault =
      info != nullptr && info->si_code > 0 &&
      (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL);
  if (instructionFault) {
    for (std::size_t i = 0; i < std::size(kEmergencySignals); ++i) {
      if (kEmergencySignals[i] == signal) sigaction(signal, &gFoundEmergencyActions[i], nullptr);
    }
    return;
  }
  RaiseDefault(signal);
}

void UseHandlerStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
  stack_t own{};
  own.ss_sp = gHandlerStack;
  own.ss_size = sizeof gHandlerStack;
  (void)sigaltstack(&own, nullptr);
}

// Installs `action` for each of `signals`, each call also giving the action found (kept in
// `found[i]` when `found` is given); a signal that was ignored gets its SIG_IGN back. The caller
// blocks the signals meanwhile, so that none arrives in between (one that came while ignored is
// dropped when SIG_IGN returns).
void Install(std::span<const int> signals, const struct sigaction& action,
             struct sigaction* found) {
  for (std::size_t i = 0; i < signals.size(); ++i) {
    struct sigaction unkept {};
    struct sigaction& before = found != nullptr ? found[i] : unkept;
    sigaction(signals[i], &action, &before);
    if (before.sa_handler == SIG_IGN) sigaction(signals[i], &before, nullptr);
  }
}

}  // namespace

void InstallSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  if (pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) != 0) gWakePipe[0] = gWakePipe[1] = -1;
  UseHandlerStack();
  sigset_t handled{}, before{};
  sigemptyset(&handled);
  for (int signal : kEndSignals) sigaddset(&handled, signal);
  for (int signal : kEmergencySignals) sigaddset(&handled, signal);
  sigprocmask(SIG_BLOCK, &handled, &before);

  struct sigaction end {};
  sigemptyset(&end.sa_mask);
  end.sa_handler = OnEndSignal;  // no SA_RESTART: a blocking write or read returns to be checked
  Install(kEndSignals, end, nullptr);

  struct sigaction emergency {};
  sigemptyset(&emergency.sa_mask);
  emergency.sa_sigaction = OnEmergencySignal;
  emergency.sa_flags = SA_SIGINFO | SA_ONSTACK;
  Install(kEmergencySignals, emergency, gFoundEmergencyActions);

  struct sigaction ignore {};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  for (int signal : kIgnoredSignals) sigaction(signal, &ignore, nullptr);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

int PendingEndSignal() {
  return gPendingSignal;
}

void EndIfSignalArrived(bool always) {
  const int signal = gPendingSignal;
  if (signal == 0 || (gSignalReported && !always)) return;
  gSignalReported = true;
  throw ProgramEnd{128 + signal, false, {}};
}

void RaiseWithDefaultAction(int signal) {
  ::signal(signal, SIG_DFL);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

int WakeDescriptor() {
  return gWakePipe[0];
}

void DrainWakes() {
  if (gWakePipe[0] < 0) return;
  char drain[16];
  while (read(gWakePipe[0], drain, sizeof drain) > 0) {
  }
}

void WakeWaits() {
  if (gWakePipe[1] < 0) return;
  const int savedErrno = errno;
  const char byte = 0;
  ssize_t ignored = write(gWakePipe[1], &byte, 1);
  (void)ignored;
  errno = savedErrno;
}

void SetEmergencyRestore(void (*restore)()) {
  gEmergencyRestore.store(restore);
}

}  // namespace con
