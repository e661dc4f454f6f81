// What exprcalc tells about itself on the command line: its synopsis and its --help text.
#pragma once

#include "console/command_line.h"

namespace calc {

extern const con::ProgramText kCalculatorProgramText;

}  // namespace calc
