// Golden files: what a run wrote compared with the file kept in the source tree.
#pragma once

#include <string>

namespace e2e {

// Expects `bytes` to be the golden file `path`'s; with UPDATE_GOLDEN=1 in the environment the file
// is written (replaced whole) instead.
void ExpectGoldenBytes(const std::string& bytes, const std::string& path);

}  // namespace e2e
