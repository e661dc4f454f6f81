// A work file's buffer grows by moving its bytes; the file is written whole through the console's
// safe writing.
#include "workfile/writer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "system/safe_write.h"

namespace calc {

void WorkFileText::Grow(std::size_t least) {
  const std::size_t room = std::max(least, 2 * room_);
  std::unique_ptr<char[]> bigger = std::make_unique_for_overwrite<char[]>(room);
  if (size_ > 0) std::memcpy(bigger.get(), bytes_.get(), size_);
  bytes_ = std::move(bigger);
  room_ = room;
}

bool WriteWorkFile(const std::string& path, const WorkFileText& text, std::string* reason) {
  return con::WriteFileSafely(path, text.Bytes(), reason);
}

}  // namespace calc
