#include "console/backend.h"

namespace con {

std::unique_ptr<Backend> MakeTerminalBackend(CodePage) {
  return nullptr;
}

}  // namespace con
