// A whole screen built in memory and shown in one step, and the frame every plot screen has.
// Columns and rows are 1-based, as on the console. The canvas has the console screen's size:
// 80x25, or the terminal's size when the plot follows it.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/page_text.h"

namespace plot {

// Attributes of the plot screens.
inline constexpr std::uint8_t kFrameAttribute = 0x07;
inline constexpr std::uint8_t kTitleAttribute = 0x0F;
inline constexpr std::uint8_t kAxisAttribute = 0x07;
inline constexpr std::uint8_t kLabelAttribute = 0x03;
inline constexpr std::uint8_t kCurveAttribute = 0x0E;
inline constexpr std::uint8_t kCursorAttribute = 0x0B;
inline constexpr std::uint8_t kReadoutAttribute = 0x0F;

// The characters the plots draw with, as code page 852 bytes.
namespace glyph {
inline constexpr char kUpperHalf = con::Cp852Char<"▀">;
inline constexpr char kLowerHalf = con::Cp852Char<"▄">;
inline constexpr char kFullBlock = con::Cp852Char<"█">;
inline constexpr char kLightShade = con::Cp852Char<"░">;
inline constexpr char kMediumShade = con::Cp852Char<"▒">;
inline constexpr char kDarkShade = con::Cp852Char<"▓">;
inline constexpr char kHorizontal = con::Cp852Char<"─">;
inline constexpr char kVertical = con::Cp852Char<"│">;
inline constexpr char kCross = con::Cp852Char<"┼">;
inline constexpr char kTeeUp = con::Cp852Char<"┴">;     // the horizontal line with a stroke up
inline constexpr char kTeeRight = con::Cp852Char<"├">;  // the vertical line with a stroke right
inline constexpr char kCornerLowerLeft = con::Cp852Char<"└">;
}  // namespace glyph

// The last row the plots use on a screen of 25 rows: the frame's bottom row, which holds the
// status line (so that an 80x24 view shows it all). On a taller screen the frame reaches the
// screen's last row.
inline constexpr int kLastRow = 24;

class ScreenCanvas {
 public:
  ScreenCanvas();

  // The canvas's last column, and the last row the plot uses (the frame's bottom row).
  int LastColumn() const { return image_.width; }
  int LastRow() const { return image_.height > con::kRows ? image_.height : kLastRow; }

  void Put(int column, int row, char character, std::uint8_t attribute);
  // Writes code-page bytes from (column, row) on, cut at column `lastColumn` (by default at the
  // canvas's edge).
  void Write(int column, int row, std::string_view bytes, std::uint8_t attribute,
             int lastColumn = std::numeric_limits<int>::max());
  char CharAt(int column, int row) const;

  // Draws the double-line frame over rows 1..LastRow() with ` title ` centred in the top row,
  // `label` (the file's name) at its left and the status line centred in the bottom row.
  void DrawFrame(std::string_view title, std::string_view label, std::string_view status);

  // Puts the canvas on the console's screen in one step.
  void Show() const;

 private:
  con::ScreenImage image_;
};

// UTF-8 text from outside (a file's name) as code page 852 bytes; a character the page does not
// hold, and each fault of invalid UTF-8, becomes '?'.
std::string ToPage852(std::string_view utf8);

}  // namespace plot
