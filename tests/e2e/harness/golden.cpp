// Comparing with golden files, and remaking them on request.
#include "harness/golden.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "harness/headless.h"

namespace e2e {

void ExpectGoldenBytes(const std::string& bytes, const std::string& path) {
  if (std::getenv("UPDATE_GOLDEN") != nullptr) {
    TempDir scratch;
    scratch.Write("golden", bytes);
    ASSERT_EQ(std::rename(scratch.File("golden").c_str(), path.c_str()), 0) << path;
  }
  EXPECT_EQ(bytes, ReadFileBytes(path)) << bytes;
}

}  // namespace e2e
