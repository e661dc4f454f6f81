// Writing a work file so that it is never half written: the lines go to a new temporary file
// beside it, which replaces the work file only once it is complete and closed.
#pragma once

#include <span>
#include <string>

namespace calc {

// Writes `lines`, each ended with CR LF, as the file `path`. The bytes go to a new temporary file
// in the same directory (`path` followed by ".XXXXXX"), which is flushed to the disk, closed and
// then renamed over `path`. Returns false when any step fails; the temporary file is then removed
// and an existing file at `path` keeps its contents.
[[nodiscard]] bool WriteWorkFile(const std::string& path, std::span<const std::string> lines);

}  // namespace calc
