// Binding the standard channels at start-up, and the end handler that reports a run-time error.
#include "redirio/redirio.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "console/console.h"
#include "system/file_probe.h"
#include "system/messages.h"

namespace redirio {
namespace {

using InputNoticeHeadText = con::Cp852Text<"File-Input: ", "Input file: ">;
using OutputNoticeHeadText = con::Cp852Text<"File-Output: ", "Output file: ">;

// The end handler that was installed before ReportRunTimeError.
con::EndHandler savedEndHandler = nullptr;

// "<head>"<name>"!!!", cut to kMaxText bytes.
std::string FileNotice(std::string_view head, const std::string& name) {
  std::string text(head);
  text += '"';
  text += name;
  text += "\"!!!";
  if (text.size() > kMaxText) text.resize(kMaxText);
  return text;
}

// Closes the standard output channel; a failure (buffered output that cannot be written out) is
// a run-time error.
void CloseOutput() {
  con::Channel& output = con::Output();
  if (!output.Close())  // the closed channel keeps its name
    con::RunTimeError(con::FillMessage(con::MessageText("closing {1}"), {output.BoundName()}),
                      output.LastError());
}

// Leaves `name` an empty file: an existing one is deleted (OpenOutputFile creates it anew), a
// missing one is created empty. Only a regular file is deleted: a device such as /dev/null or a
// FIFO is written as it is, never removed.
void EmptyOutputFile(const std::string& name) {
  con::TextFile file(name);
  if (file.IsConsoleDevice()) return;
  if (con::ProbeFile(name) == con::Presence::psOpens) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(name, error)) return;
    if (!file.Delete())
      con::RunTimeError(con::FillMessage(con::MessageText("deleting {1}"), {name}),
                        file.LastError());
    return;
  }
  if (!file.CreateForWriting() || !file.Close())
    con::RunTimeError(con::FillMessage(con::MessageText("creating {1}"), {name}), file.LastError());
}

// At an end without a run-time error: writes out an output file the channel is bound to, so that
// a failure is still shown and reported as a run-time error (the end sequence would only report
// it after this handler has gone).
void CloseOutputFile() {
  con::Channel& output = con::Output();
  if (output.binding() != con::Channel::Binding::bnFile) return;
  const std::string name = output.BoundName();
  if (output.Close()) return;
  const std::string reason = output.LastError();
  output.BindToLayer();
  ShowEndNotice();
  con::RunTimeError(con::FillMessage(con::MessageText("writing {1}"), {name}), reason);
}

}  // namespace

void InitRedirection() {
  const int count = con::ArgumentCount();
  if (count == 1 || count == 2) {
    savedEndHandler = con::GetEndHandler();
    con::SetEndHandler(ReportRunTimeError);
  }
  if (count == 0) {
    UseConsoleInput();
    UseConsoleOutput();
    return;
  }
  if (count >= 3) return;

  const std::string input = con::Argument(1);
  ShowNotice(FileNotice(InputNoticeHeadText::Text(), input));
  OpenInputFile(input);
  if (count == 1) {
    UseConsoleOutput();
    return;
  }

  const std::string output = con::Argument(2);
  ShowNotice(FileNotice(OutputNoticeHeadText::Text(), output));
  // Emptying the output file would destroy the input when both name one file.
  if (con::SameFile(input, output)) {
    ShowNotice(SameFileNoticeText::Text());
    UseConsoleOutput();
    return;
  }
  EmptyOutputFile(output);
  OpenOutputFile(output);
}

void ReportRunTimeError() {
  if (con::ExitCode() != 0 && con::RunTimeErrorRecorded()) {
    ShowEndNotice();
    // The program ends on its first error: a second failure while writing out the notice's lines
    // would only add a line on standard error.
    if (con::Output().binding() == con::Channel::Binding::bnFile) (void)con::Output().Close();
    con::SetEndHandler(savedEndHandler);
    return;
  }
  con::SetEndHandler(savedEndHandler);
  CloseOutputFile();
}

void OpenInputFile(const std::string& name) {
  con::TextFile file(name);
  if (file.OpenForReading()) {
    con::Input().BindToFile(std::move(file));
    return;
  }
  ShowNotice(InputFailedNoticeText::Text());
  UseConsoleInput();
}

void OpenOutputFile(const std::string& name) {
  CloseOutput();
  const bool exists = con::ProbeFile(name) == con::Presence::psOpens;
  con::TextFile file(name);
  if (exists ? !file.OpenForAppending() : !file.CreateForWriting()) {
    con::RunTimeError(exists ? con::FillMessage(con::MessageText("appending to {1}"), {name})
                             : con::FillMessage(con::MessageText("creating {1}"), {name}),
                      file.LastError());
  }
  con::Output().BindToFile(std::move(file));
}

void UseConsoleInput() {
  con::Channel& input = con::Input();
  if (!input.BindToDevice())
    con::RunTimeError(con::MessageText("opening CON for reading"), input.LastError());
}

void UseConsoleOutput() {
  CloseOutput();
  con::Channel& output = con::Output();
  if (!output.BindToDevice())
    con::RunTimeError(con::MessageText("opening CON for writing"), output.LastError());
}

}  // namespace redirio
