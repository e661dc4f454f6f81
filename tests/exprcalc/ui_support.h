// Helpers of the screen and dialogue tests: the in-process console's rows as UTF-8, and a working
// directory of its own for a test that writes the work files.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "console/codepage.h"
#include "console/console.h"
#include "console/testing.h"
#include "exprcalc/convert.h"
#include "exprcalc/formula.h"
#include "exprcalc/names.h"
#include "exprcalc/scanner.h"

namespace calc::uitest {

// Code page 437 bytes to UTF-8, as the screen shows them.
inline std::string Utf8(std::string_view bytes) {
  return con::BytesToUtf8(con::CodePage::cp437, bytes);
}

// A whole screen row (1-based) as UTF-8, trailing blanks removed.
inline std::string Row(int row) {
  std::string text = con::RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return Utf8(text);
}

// The inner window's part of a row (columns 2..79), as UTF-8, trailing blanks removed.
inline std::string InnerRow(int row) {
  std::string text = con::RowText(row).substr(1, 78);
  text.erase(text.find_last_not_of(' ') + 1);
  return Utf8(text);
}

// The inner window's 22 rows.
inline std::vector<std::string> InnerRows() {
  std::vector<std::string> rows;
  for (int row = 2; row <= 23; ++row) rows.push_back(InnerRow(row));
  return rows;
}

inline std::uint8_t AttrAt(int column, int row) {
  return con::Cells()[2 * ((row - 1) * con::kColumns + (column - 1)) + 1];
}

// The Polish form of an accepted expression with its names collected (no dialogue).
inline Formula FormulaOf(std::string_view text) {
  TokenList tokens;
  ErrorCode code{};
  EXPECT_TRUE(ScanExpression(text, tokens, code))
      << text << " rejected with code " << static_cast<int>(code);
  Formula formula;
  formula.polish = BuildPolishForm(tokens);
  CollectNames(formula);
  return formula;
}

// Runs a test in a fresh temporary directory made the working directory, and goes back after.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "calcui.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static void WriteFile(const std::string& name, std::string_view bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // The names in the working directory.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path old_;
  std::filesystem::path dir_;
};

}  // namespace calc::uitest
