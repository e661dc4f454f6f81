// The framed screen of every pass and the reading of the expression line.
#include "exprcalc/frame.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/console.h"

namespace calc {

namespace {

constexpr int kInnerLeft = 2;
constexpr int kInnerTop = 2;
constexpr int kInnerRight = 79;
constexpr int kInnerBottom = 23;
constexpr int kBottomRow = 24;
constexpr int kStatusColumn = 30;

using StatusText = con::Cp437Text<"vege : Progam vége", "vege : Program end">;
using ExpressionPrompt =
    con::Cp437Text<"  Kérem írjon be egy tetszôleges kifejezést, vagy függvényt: ",
                   "  Please type an expression or a function: ">;
constexpr std::string_view kInputArrow = "----> ";

constexpr std::size_t kInnerRows = kInnerBottom - kInnerTop + 1;

// The side borders of the inner rows, each written at once: on the left "║" and a line end per
// row, on the right the glyphs alone, down a window of the last column.
constexpr auto kLeftBorder = [] {
  std::array<char, 3 * kInnerRows> text{};
  for (std::size_t row = 0; row < kInnerRows; ++row) {
    text[3 * row] = con::Cp437Char<"║">;
    text[3 * row + 1] = '\r';
    text[3 * row + 2] = '\n';
  }
  return text;
}();
constexpr auto kRightBorder = [] {
  std::array<char, kInnerRows> text{};
  text.fill(con::Cp437Char<"║">);
  return text;
}();

// A horizontal border: `left`, 78 double lines, `right`.
std::string BorderLine(char left, char right) {
  return left + std::string(con::kColumns - 2, con::Cp437Char<"═">) + right;
}

}  // namespace

void DrawFrame(std::string_view title) {
  con::Channel& out = con::Output();
  con::SetWindow(1, 1, con::kColumns, con::kRows);
  const int titleColumn = 39 - static_cast<int>(title.size() / 2);
  con::ClearWindow();
  con::RestoreStartupAttribute();

  con::MoveCursor(1, 1);
  out.Write(BorderLine(con::Cp437Char<"╔">, con::Cp437Char<"╗">));
  con::MoveCursor(1, kBottomRow);
  out.Write(BorderLine(con::Cp437Char<"╚">, con::Cp437Char<"╝">));
  con::MoveCursor(1, kInnerTop);
  out.Write(std::string_view(kLeftBorder.data(), kLeftBorder.size()));
  // The window reaches the bottom row, so that the wrap after the last glyph does not scroll it.
  con::SetWindow(con::kColumns, kInnerTop, con::kColumns, kBottomRow);
  out.Write(std::string_view(kRightBorder.data(), kRightBorder.size()));
  con::SetWindow(1, 1, con::kColumns, con::kRows);
  con::MoveCursor(kStatusColumn, con::kRows);
  out.Write(StatusText::Text());

  con::SetHighIntensity();
  con::MoveCursor(titleColumn, 1);
  out.Write(" " + std::string(title) + " ");
  con::SetWindow(kInnerLeft, kInnerTop, kInnerRight, kInnerBottom);
}

std::string ReadExpression() {
  DrawFrame(FrameTitle::Text());
  con::Channel& out = con::Output();
  out.WriteLine();
  out.WriteLine(ExpressionPrompt::Text());
  out.Write(kInputArrow);
  std::string line = con::Input().ReadLine(255, con::LineHistory::lhExpressions);
  line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
  return line;
}

}  // namespace calc
