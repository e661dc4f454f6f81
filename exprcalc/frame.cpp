// The framed screen of every pass and the reading of typed lines and numbers.
#include "exprcalc/frame.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/console.h"

namespace calc {

namespace {

constexpr int kInnerLeft = 2;
constexpr int kInnerTop = 2;
constexpr int kInnerRight = 79;
constexpr int kInnerBottom = 23;
constexpr int kBottomRow = 24;
constexpr int kStatusColumn = 30;

constexpr std::string_view kStatusText = "vege : Progam v\x82ge";
constexpr std::string_view kExpressionPrompt =
    "  K\x82rem \xA1rjon be egy tetsz\x93leges kifejez\x82st, vagy f\x81ggv\x82nyt: ";
constexpr std::string_view kInputArrow = "----> ";

// The longest word a typed real or a typed integer may have; the rest of the word is cut.
constexpr std::size_t kRealWordMax = 64;
constexpr std::size_t kIntegerWordMax = 32;

// A horizontal border: `left`, 78 double lines, `right`.
std::string BorderLine(char left, char right) {
  return left + std::string(con::kColumns - 2, '\xCD') + right;
}

// The next typed word. Exprcalc reads from the layer, where the end of input ends the program; a
// channel bound to a file would give empty words for ever, so its end ends the program alike.
std::string ReadWord(std::size_t max) {
  std::string word = con::Input().ReadToken(max);
  if (word.empty() && con::Input().AtEnd()) con::EndProgram(con::kBreakExitCode);
  return word;
}

}  // namespace

void DrawFrame(std::string_view title) {
  con::Channel& out = con::Output();
  con::SetWindow(1, 1, con::kColumns, con::kRows);
  const int titleColumn = 39 - static_cast<int>(title.size() / 2);
  con::ClearWindow();
  con::RestoreStartupAttribute();

  con::MoveCursor(1, 1);
  out.Write(BorderLine('\xC9', '\xBB'));
  con::MoveCursor(1, kBottomRow);
  out.Write(BorderLine('\xC8', '\xBC'));
  con::MoveCursor(1, kInnerTop);
  for (int row = kInnerTop; row <= kInnerBottom; ++row) out.WriteLine("\xBA");
  for (int row = kInnerTop; row <= kInnerBottom; ++row) {
    con::MoveCursor(con::kColumns, row);
    out.WriteLine("\xBA");
  }
  con::MoveCursor(kStatusColumn, con::kRows);
  out.Write(kStatusText);

  con::SetHighIntensity();
  con::MoveCursor(titleColumn, 1);
  out.Write(" " + std::string(title) + " ");
  con::SetWindow(kInnerLeft, kInnerTop, kInnerRight, kInnerBottom);
}

std::string ReadExpression() {
  DrawFrame(kFrameTitle);
  con::Channel& out = con::Output();
  out.WriteLine();
  out.WriteLine(kExpressionPrompt);
  out.Write(kInputArrow);
  std::string line = con::Input().ReadLine();
  line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
  return line;
}

bool ParseTypedWord(std::string_view word, r6::Real6& value) {
  r6::Real6 number;
  if (!r6::ParseTypedReal(word.substr(0, kRealWordMax), number)) return false;
  value = number;
  return true;
}

bool ParseTypedCountWord(std::string_view word, std::uint16_t& value) {
  std::int64_t number = 0;
  if (!r6::ParseTypedInteger(word.substr(0, kIntegerWordMax), 0, 65535, number)) return false;
  value = static_cast<std::uint16_t>(number);
  return true;
}

bool ReadTypedReal(r6::Real6& value) {
  return ParseTypedWord(ReadWord(kRealWordMax), value);
}

bool ReadTypedCount(std::uint16_t& value) {
  return ParseTypedCountWord(ReadWord(kIntegerWordMax), value);
}

}  // namespace calc
