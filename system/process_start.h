// What every program does first, before the command line is read or any file is opened.
#pragma once

#include <string>

namespace con {

// Opens /dev/null on each of the standard descriptors 0, 1 and 2 that is closed, so that no file
// the program opens later gets one of their numbers (a token file read as keys, a work file
// receiving the screen dumps, a file receiving the error lines); and ignores SIGXFSZ, so that a
// file-size limit fails the write that passes it and the program's own path reports it. Ends the
// process with kRunTimeErrorExitCode when /dev/null cannot be opened.
void PrepareProcess();

// The folder of the running program's file (/proc/self/exe), with its final '/'; empty when it
// cannot be read. The programs find what they install beside themselves from it.
std::string ProgramFolder();

}  // namespace con
