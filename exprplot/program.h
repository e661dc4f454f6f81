// The plotter's steps from the command line to the screen, the table or the export.
#pragma once

#include <string>
#include <vector>

#include "exprplot/command_line.h"
#include "workfile/reader.h"

namespace plot {

// Runs exprplot with its command-line arguments and returns the exit code: 0 done, 1 a file that
// cannot be read or written, 2 a failed write to standard output, 64 a usage error (the console's
// codes once the screen runs). An export replaces this process with the export program.
int RunPlotter(int argc, char** argv);

// Runs the export program beside exprplot's own executable with `args` (argument vector, no
// shell). Returns only when it cannot be started, with the reason in `error`.
void RunExportProgram(const std::vector<std::string>& args, std::string& error);

// Runs the export program for `data` (computed, or read from a work file and checked) as `options`
// asks: the data go to its standard input (plot_data_json.h), marked by kComputedDataOption, with
// the work file's name as its FILE, or no FILE for a computed plot. Returns only when it cannot be
// started, with the reason in `error`.
void RunExportProgram(const WorkData& data, const PlotOptions& options, std::string& error);

}  // namespace plot
