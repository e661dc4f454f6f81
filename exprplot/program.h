// The plotter's steps from the command line to the screen, the table or the export.
#pragma once

namespace plot {

// Runs exprplot with its command-line arguments and returns the exit code: 0 done, 1 a file that
// cannot be read or written, 2 a failed write to standard output, 64 a usage error (the console's
// codes once the screen runs).
int RunPlotter(int argc, char** argv);

}  // namespace plot
