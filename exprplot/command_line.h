// The plotter's command line: what to show or write, from which file, and how.
//
//   exprplot [--svg OUT | --png OUT | --pdf OUT | --tsv] [--size WxH] [--title TEXT]
//            [--x START:END] [--y START:END] [--surface] [--] [FILE]
//
// Parsing never prints; the caller writes the error line and the usage.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "real6/real6.h"

namespace plot {

inline constexpr const char* kProgramName = "exprplot";
// The exit code of a usage error (an unknown option, a bad option value).
inline constexpr int kUsageExitCode = 64;

enum class OutputKind : std::uint8_t { okScreen, okSvg, okPng, okPdf, okTsv };

// A coordinate range given as START:END (START below END), as typed reals.
struct AxisRange {
  bool given = false;
  r6::Real6 start;
  r6::Real6 end;
  std::string text;  // as given, for the export program
};

struct PlotOptions {
  OutputKind output = OutputKind::okScreen;
  std::string outputPath;  // for okSvg, okPng, okPdf
  int width = 800;         // pixels for PNG, points for SVG and PDF
  int height = 600;
  std::string title;  // UTF-8; empty: the file's name
  AxisRange x;        // grid coordinates; without them the axes count the grid points
  AxisRange y;
  bool surface = false;  // a 3D surface instead of the shaded map
  std::string file;      // empty: munka1.tmp or munka2.tmp, whichever is newer
};

enum class CommandAction : std::uint8_t { caRun, caHelp, caVersion, caUsageError };

struct CommandLine {
  CommandAction action = CommandAction::caRun;
  PlotOptions options;
  std::string error;  // caUsageError: what was wrong, one line without the program's name
};

// Parses the arguments after the program's name. Options and their values may come in any order
// with FILE; "--" ends the options; "--opt=value" is the same as "--opt value". The first of
// --help and --version, or the first fault, decides.
[[nodiscard]] CommandLine ParseCommandLine(std::span<const std::string> args);

// The arguments that give the export program the same work, with the file already chosen.
std::vector<std::string> ExportArguments(const PlotOptions& options, const std::string& file);

// The usage lines (after a usage error, and at the head of the help), the rest of the help text,
// and the version line; English, UTF-8.
std::string UsageText();
std::string HelpText();
std::string VersionText();

// True when `text` is valid UTF-8 without control characters.
[[nodiscard]] bool IsPrintableUtf8(std::string_view text);

}  // namespace plot
