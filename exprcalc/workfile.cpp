// A work file is written whole through the console's safe writing.
#include "exprcalc/workfile.h"

#include <string>

#include "console/safe_write.h"

namespace calc {

bool WriteWorkFile(const std::string& path, std::span<const std::string> lines,
                   std::string* reason) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return con::WriteFileSafely(path, bytes, reason);
}

}  // namespace calc
