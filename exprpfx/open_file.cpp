// Opening the token file for reading.
#include "exprpfx/open_file.h"

#include "console/console.h"
#include "exprlex/stage_shared.h"

namespace exprpfx {

void OpenFileForReading(const std::string& name, con::TextFile& file) {
  exprlex::ShowTitle(exprlex::FileTitleText::Text(), 0);
  for (;;) {
    file = con::TextFile(name);
    if (file.OpenForReading()) return;
    exprlex::ShowOpenFailure();
  }
}

}  // namespace exprpfx
