// The export module: the export through PLplot as a shared object that exprplot loads only when
// an export is asked, so that the text plot and the table start without PLplot and its libraries.
//
// Its one visible symbol is kExportEntryName, of type ExportEntry. The module holds its own copy
// of the project's code and of the C++ runtime, hidden; what crosses is the plot and the options
// as exprplot read and checked them, of one build (the entry's name carries the interface's
// number, so a module of another interface is not found), and the error text back.
#pragma once

#include <optional>
#include <string>

#include "exprplot/command_line.h"
#include "system/messages.h"
#include "workfile/reader.h"

namespace plot {

// The module's file, which exprplot looks for in <lib>/<package>/ when installed and in its own
// directory in the build tree.
inline constexpr const char* kExportModuleName = "exprplot-export.so";
inline constexpr const char* kExportEntryName = "exprplot_export_plot_1";

// Exports `data` as `options` asks (export.h ExportPlot), its messages in `language` when --lang
// chose one, else in the locale's (the module's messages find it as exprplot's do). False, with
// one line (without the program's name) in `error`, when the export failed.
using ExportEntry = bool (*)(const WorkData& data, const PlotOptions& options,
                             std::optional<con::Language> language, std::string& error);

}  // namespace plot
