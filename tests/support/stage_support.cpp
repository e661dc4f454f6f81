#include "tests/support/stage_support.h"

#include "console/console.h"
#include "console/testing.h"

namespace stagetest {

void StartStage(std::string_view keys) {
  con::StartInProcess(con::CodePage::cp852, keys);
  con::SetForeground(0);
  con::SetBackground(15);
}

std::string Row(int row) {
  std::string text = con::RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

unsigned Attribute(int column, int row) {
  return con::Cells()[2 * ((row - 1) * con::kColumns + (column - 1)) + 1];
}

}  // namespace stagetest
