// The signals of a console program, the same for the terminal and the headless backend.
//
// End signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
// SIGXCPU) are noted and wake the key wait: the program ends through the end sequence (files
// closed, temporary names removed, terminal restored) at its next output or key wait, and the end
// sequence then raises the signal again with its default action, so whoever waits for the process
// sees what ended it. A second end signal while the first is being handled ends the program at
// once by the emergency path.
//
// Emergency signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT) restore the
// terminal with async-signal-safe writes, remove the names of files still being written and then
// take their course: a fault of an instruction repeats into the action found at start (the default,
// or a sanitizer's report), any other is raised again with the default action.
//
// SIGPIPE and SIGXFSZ are ignored: the write that meets a closed pipe or the file-size limit fails,
// and the program's own path reports it (or, for the headless dumps, goes on).
//
// A signal that is ignored when the handlers are installed (nohup, a background job) stays
// ignored.
#pragma once

namespace con {

// Installs the handlers; once per process, later calls do nothing. Start() calls it for the
// terminal and the headless backend (not for the in-process one), before the terminal is set up.
void InstallSignalHandlers();

// The end signal that arrived, or 0.
int PendingEndSignal();

// Ends the program (throws ProgramEnd with 128 + the signal) when an end signal arrived: every
// time when `always` (a key wait, which must not block again), otherwise only the first time, so
// that the end handlers' own output still goes through.
void EndIfSignalArrived(bool always);

// Raises `signal` with its default action, unblocked; the end sequence's last step after an end
// signal. Returns only if the default action does not end the process.
void RaiseWithDefaultAction(int signal);

// A descriptor that becomes readable when a signal arrives or WakeWaits() is called (-1 before the
// handlers are installed); DrainWakes() empties it. Key waits poll it beside their input.
int WakeDescriptor();
void DrainWakes();
// Makes WakeDescriptor() readable. Async-signal-safe, for other handlers (a window change).
void WakeWaits();

// The terminal's emergency restore, called by the emergency path; it must be async-signal-safe.
// Null (the default) when no terminal is set up.
void SetEmergencyRestore(void (*restore)());

}  // namespace con
