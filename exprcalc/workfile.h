// Writing a work file so that it is never half written: the lines go to a new temporary file
// beside it, which replaces the work file only once it is complete and closed.
#pragma once

#include <span>
#include <string>

namespace calc {

// Writes `lines`, each ended with CR LF, as the file `path`, through con::WriteFileSafely: false
// when any step fails, and an existing file at `path` then keeps its contents.
[[nodiscard]] bool WriteWorkFile(const std::string& path, std::span<const std::string> lines);

}  // namespace calc
