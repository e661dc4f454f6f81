// The end sequence: end handlers (last installed first), closing the standard channels, removing
// the names of files still being written, restoring the terminal, then the run-time error lines on
// standard error; after an end signal, that signal again with its default action.
#include <unistd.h>

#include <exception>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/state.h"
#include "system/messages.h"
#include "system/safe_write.h"
#include "system/signals.h"

namespace con {
namespace {

using detail::GetState;

std::string ErrorLine(std::string_view what, std::string_view reason) {
  std::string line = GetState().programName;
  line += ": ";
  line += reason.empty() ? FillMessage(MessageText("run-time error: {1}"), {what})
                         : FillMessage(MessageText("run-time error: {1}: {2}"), {what, reason});
  return line;
}

// Records how the program (or a handler) ended; a run-time error's line is kept for stderr.
void Record(const ProgramEnd& end, std::vector<std::string>& errorLines) {
  detail::State& s = GetState();
  s.exitCode = end.code;
  if (end.runTimeError) {
    s.runTimeError = true;
    errorLines.push_back(end.message);
  }
}

// Runs `step`, turning every way it can end into a recorded exit.
template <typename Step>
void Guarded(Step step, std::vector<std::string>& errorLines) {
  try {
    step();
  } catch (const ProgramEnd& end) {
    Record(end, errorLines);
  } catch (const std::exception& e) {
    Record(ProgramEnd{kRunTimeErrorExitCode, true,
                      ErrorLine(MessageText("internal failure"), e.what())},
           errorLines);
  }
}

void CloseStandardChannel(Channel& channel, std::vector<std::string>& errorLines) {
  if (!channel.Close()) {
    const std::string name = channel.BoundName();  // kept by the closed channel
    detail::State& s = GetState();
    if (s.exitCode == 0) s.exitCode = kRunTimeErrorExitCode;
    s.runTimeError = true;
    errorLines.push_back(
        ErrorLine(FillMessage(MessageText("writing {1}"), {name}), channel.LastError()));
  }
}

// A failure here has nowhere left to be reported.
void WriteErrorLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) (void)WriteAll(STDERR_FILENO, line + "\n");
}

}  // namespace

EndHandler GetEndHandler() {
  return GetState().endHandler;
}
void SetEndHandler(EndHandler handler) {
  GetState().endHandler = handler;
}
int ExitCode() {
  return GetState().exitCode;
}
bool RunTimeErrorRecorded() {
  return GetState().runTimeError;
}

void EndProgram(int code) {
  throw ProgramEnd{code, false, {}};
}

void RunTimeError(std::string_view what, std::string_view reason) {
  throw ProgramEnd{kRunTimeErrorExitCode, true, ErrorLine(what, reason)};
}

int Run(const std::function<void()>& body) {
  std::vector<std::string> errorLines;
  detail::State& s = GetState();
  s.exitCode = 0;
  s.runTimeError = false;
  Guarded(body, errorLines);

  while (EndHandler handler = s.endHandler) {
    s.endHandler = nullptr;
    Guarded(handler, errorLines);
  }

  Guarded([&] { CloseStandardChannel(Input(), errorLines); }, errorLines);
  Guarded([&] { CloseStandardChannel(Output(), errorLines); }, errorLines);
  RemovePendingFileNames();

  if (s.backend) s.backend->Finish(s.screen);
  WriteErrorLines(errorLines);
  if (const int signal = PendingEndSignal()) RaiseWithDefaultAction(signal);
  return s.exitCode;
}

}  // namespace con
