// Helpers of the stage tests: the stage programs' dialogue texts and colours, and their console.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/page_text.h"
#include "tests/support/dumps.h"

namespace stagetest {

// The dumps of a log, each as its lines.
inline std::vector<std::vector<std::string>> SplitDumps(std::string_view log) {
  return testsupport::SplitDumpLines(log);
}

// The file dialogues' texts (code page 852) and the attribute of the dialogue screens.
inline constexpr unsigned kGreyBackground = 0x70;
inline constexpr std::string_view kFileTitleRow =
    con::Cp852<"                         Lengyelforma -- file-megnyitás">;
inline constexpr std::string_view kCannotOpen = con::Cp852<"A file nem nyitható meg:">;
inline constexpr std::string_view kBadName = con::Cp852<"  Hibás file-név.">;
inline constexpr std::string_view kOverwriteWarning =
    con::Cp852<"  Ilyen file már van. A file felülíródik.">;

// Starts an in-process console over `keys` in the stage programs' dialogue colours (black on
// light grey).
void StartStage(std::string_view keys);

}  // namespace stagetest
