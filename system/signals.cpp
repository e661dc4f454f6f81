// The signal table and its handlers. The handlers only set a flag, write to the wake pipe, call
// the registered restore and RemovePendingFileNames, and raise: all async-signal-safe.
#include "system/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "system/program_end.h"
#include "system/safe_write.h"

namespace con {
namespace {

// What a signal does to the program. The real-time signals, whose numbers the C library gives at
// run time, are end signals beside the table.
enum class SignalRole : std::uint8_t { srEnd, srEmergency, srIgnored };

struct SignalRow {
  int signal;
  SignalRole role;
};

constexpr SignalRow kSignalTable[] = {
    {SIGINT, SignalRole::srEnd},       {SIGTERM, SignalRole::srEnd},
    {SIGHUP, SignalRole::srEnd},       {SIGQUIT, SignalRole::srEnd},
    {SIGUSR1, SignalRole::srEnd},      {SIGUSR2, SignalRole::srEnd},
    {SIGALRM, SignalRole::srEnd},      {SIGVTALRM, SignalRole::srEnd},
    {SIGPROF, SignalRole::srEnd},      {SIGXCPU, SignalRole::srEnd},
    {SIGPWR, SignalRole::srEnd},       {SIGSTKFLT, SignalRole::srEnd},
    {SIGIO, SignalRole::srEnd},        {SIGSEGV, SignalRole::srEmergency},
    {SIGBUS, SignalRole::srEmergency}, {SIGFPE, SignalRole::srEmergency},
    {SIGILL, SignalRole::srEmergency}, {SIGTRAP, SignalRole::srEmergency},
    {SIGSYS, SignalRole::srEmergency}, {SIGABRT, SignalRole::srEmergency},
    {SIGPIPE, SignalRole::srIgnored},  {SIGXFSZ, SignalRole::srIgnored},
};

volatile sig_atomic_t gPendingSignal = 0;
bool gSignalReported = false;
int gWakePipe[2] = {-1, -1};
std::atomic<void (*)()> gEmergencyRestore{nullptr};
static_assert(std::atomic<void (*)()>::is_always_lock_free);
// The actions the handled signals found at installation, by signal number: where a fault goes
// on after the emergency path (a sanitizer's handler, when there is one).
struct sigaction gFoundActions[NSIG] = {};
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
    sigaction(signal, &gFoundActions[signal], nullptr);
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

// Calls `each(signal, role)` for every signal of the table and every real-time signal.
template <typename Each>
void ForEachSignal(Each each) {
  for (const SignalRow& row : kSignalTable) each(row.signal, row.role);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) each(signal, SignalRole::srEnd);
}

// Installs `action` for every signal of `role`, keeping the actions found in gFoundActions; a
// signal that was ignored gets its SIG_IGN back. The signals are blocked meanwhile, so that none
// arrives in between (one that came while ignored is dropped when SIG_IGN returns).
void InstallForRole(SignalRole role, const struct sigaction& action) {
  sigset_t handled{}, before{};
  sigemptyset(&handled);
  ForEachSignal([&](int signal, SignalRole its) {
    if (its == role) sigaddset(&handled, signal);
  });
  sigprocmask(SIG_BLOCK, &handled, &before);
  ForEachSignal([&](int signal, SignalRole its) {
    if (its != role) return;
    struct sigaction& found = gFoundActions[signal];
    sigaction(signal, &action, &found);
    if (found.sa_handler == SIG_IGN) sigaction(signal, &found, nullptr);
  });
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

void InstallEndHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  if (pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) != 0) gWakePipe[0] = gWakePipe[1] = -1;
  struct sigaction end {};
  sigemptyset(&end.sa_mask);
  end.sa_handler = OnEndSignal;  // no SA_RESTART: a blocking write or read returns to be checked
  InstallForRole(SignalRole::srEnd, end);
}

namespace {
bool gEndHandlersDeferred = false;
}  // namespace

void DeferEndHandlers() {
  gEndHandlersDeferred = true;
}

void InstallDeferredEndHandlers() {
  if (gEndHandlersDeferred) InstallEndHandlers();
}

void InstallEmergencyHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  UseHandlerStack();
  struct sigaction emergency {};
  sigemptyset(&emergency.sa_mask);
  emergency.sa_sigaction = OnEmergencySignal;
  emergency.sa_flags = SA_SIGINFO | SA_ONSTACK;
  InstallForRole(SignalRole::srEmergency, emergency);
}

void IgnoreWriteSignals() {
  struct sigaction ignore {};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  for (const SignalRow& row : kSignalTable) {
    if (row.role == SignalRole::srIgnored) sigaction(row.signal, &ignore, nullptr);
  }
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
