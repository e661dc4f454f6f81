// The screen's colours on a terminal: the attribute byte of a cell as curses attributes and a
// colour pair, in the richest of the terminal's colour modes.
//
// Colour numbers are the text colours of the screen model (0 black, 1 blue, 2 green, 3 cyan,
// 4 red, 5 magenta, 6 brown, 7 light grey, 8..15 their bright forms). They show as the VGA text
// palette where the terminal can show any colour (direct colour, or the nearest of 256), as the
// 16 terminal colours, as 8 colours with bold for the bright ones, or without colours: bold for
// high intensity and reverse video for a background other than black.
#pragma once

#include <curses.h>

#include <cstdint>

namespace con {

enum class ColourMode : std::uint8_t { cmNone, cm8, cm16, cm256, cmDirect };

// Starts curses's colours and defines every colour pair the mode needs; the mode the terminal
// allows (cmNone without colours, and when the environment variable NO_COLOR is set and not
// empty). Call once curses is set up.
ColourMode SetUpColours();

struct CellStyle {
  attr_t attrs = A_NORMAL;
  int pair = 0;
  bool blank = false;  // the cell shows a blank (black on black where the terminal lacks the pair)
};

// How a cell of `attribute` shows in `mode`.
CellStyle StyleOf(ColourMode mode, std::uint8_t attribute);

}  // namespace con
