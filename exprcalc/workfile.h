// Writing a work file so that it is never half written: the lines go to a new file with no name
// beside it, which replaces the work file only once it is complete and on the disk, keeping the old
// file's mode and owner. A work file the user may not write is left as it is.
#pragma once

#include <span>
#include <string>

namespace calc {

// Writes `lines`, each ended with CR LF, as the file `path`, through con::WriteFileSafely: false
// when any step fails (the system's reason then goes to `*reason` when given), and an existing file
// at `path` then keeps its contents (except when only the directory sync after the rename fails:
// the new file is then in place).
[[nodiscard]] bool WriteWorkFile(const std::string& path, std::span<const std::string> lines,
                                 std::string* reason = nullptr);

}  // namespace calc
