// What exprpfx tells about itself on the command line: its synopsis and its --help text.
#pragma once

#include "system/command_line.h"

namespace exprpfx {

extern const con::ProgramText kPolishProgramText;

}  // namespace exprpfx
