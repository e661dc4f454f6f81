// What exprlex tells about itself on the command line: its synopsis and its --help text.
#pragma once

#include "system/command_line.h"

namespace exprlex {

extern const con::ProgramText kLexProgramText;

}  // namespace exprlex
