// The plotter's command line: what to show or write, from which file, and how.
//
//   exprplot [--svg OUT | --png OUT | --pdf OUT | --tsv] [--size WxH] [--title TEXT]
//            [--x START:END] [--y START:END] [--surface] [--force-format] [--] [FILE]
//   exprplot -e EXPR [-e EXPR ...] [NAME=VALUE ...] --interval START END N
//            | --grid XSTART XEND NX YSTART YEND NY [--workfile] [the output options]
//
// The words are scanned by the console's command-line scanner (console/command_line.h); here
// the options' values are read and checked, and nothing is printed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exprcalc/batch_request.h"
#include "real6/real6.h"
#include "system/command_line.h"

namespace plot {

inline constexpr const char* kProgramName = "exprplot";

// The most points of a computed interval, and along each axis of a computed grid: a picture is
// not bound by the work file's limits.
inline constexpr std::uint32_t kMaxComputedPoints = 100000;
inline constexpr std::uint32_t kMaxComputedGridPoints = 300;

enum class OutputKind : std::uint8_t { okScreen, okSvg, okPng, okPdf, okTsv };

// A coordinate range given as START:END (START below END), as typed reals.
struct AxisRange {
  bool given = false;
  r6::Real6 start;
  r6::Real6 end;
};

struct PlotOptions {
  OutputKind output = OutputKind::okScreen;
  std::string outputPath;  // for okSvg, okPng, okPdf
  int width = 800;         // pixels for PNG, points for SVG and PDF
  int height = 600;
  std::string title;  // UTF-8; empty: the file's name
  AxisRange x;        // grid coordinates; without them the axes count the grid points
  AxisRange y;
  bool surface = false;      // a 3D surface instead of the shaded map
  bool forceFormat = false;  // an output name whose extension names another format is taken
  std::string file;          // empty: munka1.tmp or munka2.tmp, whichever is newer

  // -e: the expressions to compute (UTF-8, as given; empty: a work file is plotted), and in
  // `compute` the interval or grid and the parameters' values, as exprcalc's batch mode takes
  // them. For a grid, `x` and `y` are then its ranges. `writeWorkFile`: --workfile.
  std::vector<std::string> expressions;
  calc::BatchRequest compute;
};

// The options exprplot takes, beside --help and --version, for con::ScanCommandLine; and its
// usage, help and glossary (English, UTF-8).
std::span<const con::OptionDefinition> PlotOptionDefinitions();
extern const con::ProgramText kPlotProgramText;

// Reads the scanned options (in the order given) and the one FILE operand into `options`. False,
// with `error` (one line without the program's name), when a value is wrong, an output is given
// twice, an output's name has the extension of another format (without --force-format), or
// options that go only with an export come without one.
[[nodiscard]] bool ReadPlotOptions(const con::CommandLine& line, PlotOptions& options,
                                   std::string& error);

}  // namespace plot
