// A work file is written whole through the console's safe writing.
#include "workfile/writer.h"

#include <string>

#include "system/safe_write.h"

namespace calc {

bool WriteWorkFile(const std::string& path, const WorkFileText& text, std::string* reason) {
  return con::WriteFileSafely(path, text.Bytes(), reason);
}

}  // namespace calc
