// The title screen and the output-file dialogue.
#include "exprlex/dialogue.h"

#include "console/console.h"
#include "console/page_text.h"
#include "exprlex/output_file.h"
#include "redirio/redirio.h"
#include "system/file_probe.h"

namespace exprlex {
namespace {

using CannotOpenText = con::Cp852Text<"A file nem nyitható meg:", "Cannot open the file:">;
using BadNameText = con::Cp852Text<"  Hibás file-név.", "  Bad file name.">;
using OverwriteWarningText = con::Cp852Text<"  Ilyen file már van. A file felülíródik.",
                                            "  The file exists. It is overwritten.">;

void WriteWarningLine(std::string_view line) {
  con::SetForeground(kWarningColour);
  con::Output().WriteLine(line);
  con::SetForeground(kDialogueColour);
}

// True when something of that name exists: a file that opens for reading, or one the system knows
// of but will not let be read (which would be replaced without a word otherwise).
bool Exists(const std::string& name) {
  return con::ProbeFile(name) != con::Presence::psMissing;
}

}  // namespace

void ShowTitle(std::string_view title, std::int16_t pause) {
  if (pause < 0) {
    redirio::WaitForKey();
  } else {
    con::Pause(pause * 100);
  }
  con::ClearWindow();
  con::Output().WriteLine(redirio::PadLeft(title, title.size() / 2 + 40));
}

void WaitForKeyOrGiveUp() {
  const std::uint8_t key = con::ReadKeyCode();
  if (key == con::kKeyEscape) con::EndProgram(con::kFileExitCode);
  if (key == 0) (void)con::ReadKeyCode();
}

void ShowOpenFailure() {
  WriteWarningLine(CannotOpenText::Text());
  WriteWarningLine(BadNameText::Text());
  WaitForKeyOrGiveUp();
}

void CreateOutputFile(const std::string& name, OutputFile& file) {
  ShowTitle(FileTitleText::Text(), 0);
  for (;;) {
    if (Exists(name)) {
      WriteWarningLine(OverwriteWarningText::Text());
      WaitForKeyOrGiveUp();
    }
    if (file.Open(name)) return;
    ShowOpenFailure();
  }
}

}  // namespace exprlex
