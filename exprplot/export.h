// The export of a plot as SVG, PNG or PDF through PLplot. Only the export module
// (export_module.h) links PLplot, so the text-screen plot starts without loading it.
//
// PLplot never speaks for us: the output is a file we create (a con::PendingFile, handed to
// PLplot as a stream of our own), its exit and abort handlers are ours, and its standard error
// is closed off while it draws; a failure is one line of ours and the old file stays.
#pragma once

#include <cstdint>
#include <string>

#include "exprplot/command_line.h"
#include "workfile/reader.h"

namespace plot {

// The colour of the curve of an interval (red, green, blue), for those who read the file back.
inline constexpr std::uint8_t kCurveRed = 0x1F;
inline constexpr std::uint8_t kCurveGreen = 0x5F;
inline constexpr std::uint8_t kCurveBlue = 0xBF;

// Draws `data` as `options` says (output kind, path, size, title, grid coordinates, surface)
// into options.outputPath. False, with one line (without the program's name) in `error`, when
// the file cannot be made or PLplot fails; options.outputPath is then as it was.
[[nodiscard]] bool ExportPlot(const WorkData& data, const PlotOptions& options, std::string& error);

}  // namespace plot
