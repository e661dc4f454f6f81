#include "tests/support/stage_support.h"

#include "console/console.h"
#include "console/testing.h"

namespace stagetest {

std::string Row(int row) {
  std::string text = con::RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

unsigned Attribute(int column, int row) {
  return con::Cells()[2 * ((row - 1) * con::kColumns + (column - 1)) + 1];
}

}  // namespace stagetest
