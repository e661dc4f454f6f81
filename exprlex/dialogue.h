// The dialogue pieces both stage programs use: the title screen, the key waits of the file
// dialogues, and the dialogue that opens an output file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/page_text.h"

namespace exprlex {

class OutputFile;

// The text colour of the dialogues' warnings: red, blinking.
constexpr std::uint8_t kWarningColour = 4 + 128;
// The text colour of everything else after the first title: black (on light grey).
constexpr std::uint8_t kDialogueColour = 0;

// The titles of the stages: the first screen's, and the file dialogues'.
using StageTitleText = con::Cp852Text<"Lengyelforma", "Polish form">;
using FileTitleText =
    con::Cp852Text<"Lengyelforma -- file-megnyitás", "Polish form -- opening a file">;

// Waits a key when `pause` is negative, else pause * 100 ms; then clears the window in the
// current colours and writes `title` through the standard output channel centred on the
// 80-column line (right-aligned in a field of L div 2 + 40), with a line end.
void ShowTitle(std::string_view title, std::int16_t pause);

// The key wait of a file dialogue: Esc ends the program with exit code 1; any other key (both
// codes of an extended key) returns, and the dialogue tries again or goes on.
void WaitForKeyOrGiveUp();

// The two warning lines "A file nem nyitható meg:" and "  Hibás file-név." in kWarningColour,
// then WaitForKeyOrGiveUp.
void ShowOpenFailure();

// Opens `file` for writing under `name`, from its start and empty, after the title "Lengyelforma
// -- file-megnyitás". When the file exists, the warning "  Ilyen file már van. A file
// felülíródik." and its key wait come first (Esc there leaves the file as it is and ends the
// program). A file that cannot be created or replaced gets ShowOpenFailure and a new attempt, as
// often as the user asks. The existence probe never waits (a FIFO that nobody serves is a file
// that cannot be opened), and an existing file keeps its contents until `file` is closed.
void CreateOutputFile(const std::string& name, OutputFile& file);

}  // namespace exprlex
