// Helpers of the stage tests: the stage programs' dialogue texts and colours, and their console.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/dumps.h"

namespace stagetest {

// The dumps of a log, each as its lines.
inline std::vector<std::vector<std::string>> SplitDumps(std::string_view log) {
  return testsupport::SplitDumpLines(log);
}

// The file dialogues' texts (code page 852) and the attribute of the dialogue screens.
inline constexpr unsigned kGreyBackground = 0x70;
inline constexpr std::string_view kFileTitleRow =
    "                         Lengyelforma -- file-megnyit\xA0s";
inline constexpr std::string_view kCannotOpen = "A file nem nyithat\xA2 meg:";
inline constexpr std::string_view kBadName = "  Hib\xA0s file-n\x82v.";
inline constexpr std::string_view kOverwriteWarning =
    "  Ilyen file m\xA0r van. A file fel\x81l\xA1r\xA2"
    "dik.";

// Starts an in-process console over `keys` in the stage programs' dialogue colours (black on
// light grey).
void StartStage(std::string_view keys);

}  // namespace stagetest
