// The signals of a console program, in one table, and what each run installs for them.
//
// End signals are every signal whose default action ends the process and that comes from outside
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
// SIGPWR, SIGSTKFLT, SIGIO and the real-time signals SIGRTMIN..SIGRTMAX). Each is noted and wakes
// the key wait: the program ends through the end sequence (files closed, temporary names removed,
// terminal restored) at its next output or key wait, and the end sequence then raises the signal
// again with its default action, so whoever waits for the process sees what ended it. A second end
// signal while the first is being handled ends the program at once by the emergency path.
//
// Emergency signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT) restore the
// terminal with async-signal-safe writes, remove the names of files still being written and then
// take their course: a fault of an instruction repeats into the action found at start (the default,
// or a sanitizer's report), any other is raised again with the default action.
//
// Write signals (SIGPIPE and SIGXFSZ) are ignored by every console run: the write that meets a
// closed pipe or the file-size limit fails, and the program's own path reports it (or, for the
// headless dumps, goes on). Only SIGKILL and SIGSTOP, which cannot be caught, end a terminal run
// without the restore; stops (SIGTSTP) belong to the terminal session.
//
// Only a run that shows a screen installs handlers: a terminal run all of them before its first
// key. A headless run installs the end handlers alone, and only when it opens its first file for
// writing: from then on its end sequence has lines of its own to save (a channel's file keeps
// them buffered) and closes the files; before that, the dumps already written are all it shows,
// and the signal's default action ends it at no cost to its start. A run without a screen (batch,
// export) installs none and ends by the signal's default action. A signal that is ignored when the
// handlers are installed (nohup, a background job) stays ignored.
#pragma once

namespace con {

// Install the end handlers and the emergency handlers; each once per process, later calls do
// nothing. The terminal session installs both before curses is set up, so that curses leaves them
// in place.
void InstallEndHandlers();
void InstallEmergencyHandlers();

// A headless start: the end handlers wait for InstallDeferredEndHandlers(), which a file opened for
// writing calls; it does nothing when no start deferred them or they are installed.
void DeferEndHandlers();
void InstallDeferredEndHandlers();

// Ignores the write signals; Start() calls it for the terminal and the headless backend.
void IgnoreWriteSignals();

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
