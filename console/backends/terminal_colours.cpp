// The colour modes of a terminal and the colour pairs of the screen's attributes.
#include "console/backends/terminal_colours.h"

#include <array>
#include <cstdlib>

#include "console/types.h"

namespace con {
namespace {

struct Rgb {
  int red, green, blue;
};

// The VGA text palette, indexed by text colour.
constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// Text colour to ANSI colour index: the two orders of blue, green and red differ.
constexpr std::array<short, 16> kTextToAnsi = {0, 4,  2,  6,  1, 5,  3,  7,
                                               8, 12, 10, 14, 9, 13, 11, 15};

Rgb XtermRgb(int index) {
  if (index >= 232) {
    const int level = 8 + 10 * (index - 232);
    return {level, level, level};
  }
  static constexpr int kLevels[] = {0, 95, 135, 175, 215, 255};
  const int cube = index - 16;
  return {kLevels[cube / 36], kLevels[(cube / 6) % 6], kLevels[cube % 6]};
}

// The xterm colour from 16 up nearest to `rgb` (the first 16 depend on the terminal's theme).
int NearestXtermIndex(const Rgb& rgb) {
  int best = 16;
  int bestDistance = 1 << 30;
  for (int index = 16; index < 256; ++index) {
    const Rgb c = XtermRgb(index);
    const int distance = (c.red - rgb.red) * (c.red - rgb.red) +
                         (c.green - rgb.green) * (c.green - rgb.green) +
                         (c.blue - rgb.blue) * (c.blue - rgb.blue);
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

// The terminal's colour for text colour `colour` in `mode`.
int TerminalColour(ColourMode mode, int colour) {
  const Rgb& rgb = kVgaPalette[static_cast<std::size_t>(colour)];
  switch (mode) {
    case ColourMode::cmDirect:
      return (rgb.red << 16) | (rgb.green << 8) | rgb.blue;
    case ColourMode::cm256:
      return NearestXtermIndex(rgb);
    case ColourMode::cm16:
      return kTextToAnsi[static_cast<std::size_t>(colour)];
    default:
      return kTextToAnsi[static_cast<std::size_t>(colour & 7)];
  }
}

ColourMode ModeOfTerminal() {
  if (COLORS >= 0x1000000 && COLOR_PAIRS > 128) return ColourMode::cmDirect;
  if (COLORS >= 256 && COLOR_PAIRS > 128) return ColourMode::cm256;
  if (COLORS >= 16 && COLOR_PAIRS > 128) return ColourMode::cm16;
  if (COLORS >= 8 && COLOR_PAIRS >= 64) return ColourMode::cm8;
  return ColourMode::cmNone;
}

}  // namespace

ColourMode SetUpColours() {
  // NO_COLOR set and not empty: the user wants no colours, whatever the terminal can show.
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && noColour[0] != '\0') return ColourMode::cmNone;
  if (!has_colors()) return ColourMode::cmNone;
  start_color();
  const ColourMode mode = ModeOfTerminal();
  switch (mode) {
    case ColourMode::cmNone:
      break;
    case ColourMode::cm8:
      // Pair 0 is the terminal's own default and cannot be defined.
      for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 8; ++fg) {
          if (fg + 8 * bg > 0) {
            init_extended_pair(fg + 8 * bg, TerminalColour(mode, fg), TerminalColour(mode, bg));
          }
        }
      }
      break;
    default:
      for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 16; ++fg) {
          init_extended_pair(1 + fg + 16 * bg, TerminalColour(mode, fg), TerminalColour(mode, bg));
        }
      }
      break;
  }
  return mode;
}

CellStyle StyleOf(ColourMode mode, std::uint8_t attribute) {
  const int fg = attribute & 0x0F;
  const int bg = (attribute >> 4) & 0x07;
  CellStyle style;
  style.attrs = (attribute & kBlink) ? A_BLINK : A_NORMAL;
  switch (mode) {
    case ColourMode::cmNone:
      if (fg >= 8) style.attrs |= A_BOLD;
      if (bg != 0) style.attrs |= A_REVERSE;
      break;
    case ColourMode::cm8:
      // Bright colours as bold. Pair 0 is the terminal's own default, so the two colours on
      // black that would need it differ: black shows as a blank, dark grey as light grey.
      if (fg >= 8) style.attrs |= A_BOLD;
      style.pair = (fg & 7) + 8 * bg;
      if (style.pair == 0) {
        style.pair = 7;
        style.blank = fg == 0;
        style.attrs &= ~A_BOLD;
      }
      break;
    default:
      style.pair = 1 + fg + 16 * bg;
      break;
  }
  return style;
}

}  // namespace con
