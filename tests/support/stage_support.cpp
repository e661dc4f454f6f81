/*
 * Starts the in-process console on code page 852, then sets its two colours.
 */
#include "tests/support/stage_support.h"

#include "console/console.h"
#include "console/testing.h"

namespace stagetest {

void StartStage(std::string_view keys) {
  con::StartInProcess(con::CodePage::cp852, keys);
  con::SetForeground(0);
  con::SetBackground(15);
}

}  // namespace stagetest
