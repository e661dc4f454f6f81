// What exprcalc tells about itself on the command line: its synopsis and its --help text.
#pragma once

#include "system/command_line.h"

namespace calc {

extern const con::ProgramText kCalculatorProgramText;

}  // namespace calc
