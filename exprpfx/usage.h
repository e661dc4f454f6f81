// What exprpfx tells about itself on the command line: its synopsis and its --help text.
#pragma once

#include "console/command_line.h"

namespace exprpfx {

extern const con::ProgramText kPolishProgramText;

}  // namespace exprpfx
