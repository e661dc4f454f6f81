// How a program ends early: the exit code, and for a run-time error the line for standard error.
// Thrown by the console's EndProgram() and RunTimeError(), by a keyboard break and by an end
// signal noticed at a wait; caught only by the console's Run(), which then runs the end sequence.
#pragma once

#include <string>

namespace con {

struct ProgramEnd {
  int code;
  bool runTimeError;
  std::string message;  // for a run-time error: the one line written to standard error
};

}  // namespace con
