// Helpers of the screen and dialogue tests: the in-process console's rows as UTF-8, and a working
// directory of its own for a test that writes the work files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/testing.h"
#include "exprcalc/formula.h"
#include "exprcalc/pipeline.h"
#include "tests/support/files.h"
#include "tests/support/screen.h"

namespace calc::uitest {

// Code page 437 bytes to UTF-8, as the screen shows them.
inline std::string Utf8(std::string_view bytes) {
  return testsupport::Cp437Text(bytes);
}

// A whole screen row (1-based) as UTF-8, trailing blanks removed.
inline std::string Row(int row) {
  return Utf8(testsupport::TrimmedRow(row));
}

// The inner window's part of a row (columns 2..79), as UTF-8, trailing blanks removed.
inline std::string InnerRow(int row) {
  return Utf8(testsupport::TrimmedRight(con::RowText(row).substr(1, 78)));
}

// The inner window's 22 rows.
inline std::vector<std::string> InnerRows() {
  std::vector<std::string> rows;
  for (int row = 2; row <= 23; ++row) rows.push_back(InnerRow(row));
  return rows;
}

// The Polish form of an accepted expression with its names collected (no dialogue).
inline Formula FormulaOf(std::string_view text) {
  const CompiledExpression compiled = CompileExpression(text);
  EXPECT_TRUE(compiled.Accepted())
      << text << " rejected with code " << static_cast<int>(compiled.error.value_or(ErrorCode{}));
  return compiled.formula;
}

// Runs a test in a fresh temporary directory made the working directory, and goes back after.
class InTempDir : public ::testing::Test {
 private:
  testsupport::TempWorkingDir workDir_;
};

}  // namespace calc::uitest
