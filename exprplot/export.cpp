// Drawing a work file with PLplot into a pending file.
//
// Steps: the output file is opened (a PendingFile beside the target), PLplot's standard error is
// turned to /dev/null, PLplot gets a stream that writes to the pending file's descriptor and notes
// any failure, the plot is drawn and PLplot ended; only when no write failed and PLplot reported
// nothing is the file committed.
#include "exprplot/export.h"

#include <fcntl.h>
#include <plplot.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "exprplot/plot_scale.h"
#include "exprplot/plot_text.h"
#include "system/safe_write.h"

namespace plot {

namespace {

constexpr PLINT kBackgroundIndex = 0;
constexpr PLINT kAxisIndex = 1;
constexpr PLINT kCurveIndex = 2;
constexpr int kShadeLevels = 10;
constexpr int kColourBarLabelColour = kAxisIndex;
// Room above and below the curve, as a share of its height.
constexpr double kCurveMargin = 0.05;

// What the export in progress needs in PLplot's callbacks, which take no context of their own.
struct ActiveExport {
  con::PendingFile file;
  int savedError = -1;  // the real standard error, while PLplot's goes to /dev/null
  int writeError = 0;   // errno of the first failed write
  std::string aborted;  // PLplot's first complaint
  std::string target;
};
ActiveExport* gActive = nullptr;

// The stream PLplot writes to: every write goes straight to the pending file's descriptor.
ssize_t WriteToPending(void* cookie, const char* bytes, size_t size) {
  auto* active = static_cast<ActiveExport*>(cookie);
  if (active->writeError != 0) return -1;
  if (!con::WriteAll(active->file.Descriptor(), std::string_view(bytes, size))) {
    active->writeError = errno != 0 ? errno : EIO;
    return -1;
  }
  return static_cast<ssize_t>(size);
}
// PLplot closes the stream it was given; the descriptor stays the pending file's.
int CloseStream(void*) {
  return 0;
}

FILE* OpenStream(ActiveExport& active) {
  cookie_io_functions_t functions{};
  functions.write = WriteToPending;
  functions.close = CloseStream;
  return fopencookie(&active, "w", functions);
}

void RestoreStandardError(ActiveExport& active) {
  if (active.savedError < 0) return;
  dup2(active.savedError, STDERR_FILENO);
  close(active.savedError);
  active.savedError = -1;
}

void SilenceStandardError(ActiveExport& active) {
  const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (sink < 0) return;
  active.savedError = dup(STDERR_FILENO);
  dup2(sink, STDERR_FILENO);
  close(sink);
}

// PLplot's fatal error: it would print and exit; we say it our way and leave no file.
int OnPlplotExit(const char* message) {
  if (gActive != nullptr) {
    gActive->file.Abandon();
    RestoreStandardError(*gActive);
    const std::string line = std::string(kProgramName) + ": cannot draw " + gActive->target +
                             ": PLplot: " + message + "\n";
    (void)con::WriteAll(STDERR_FILENO, line);
  }
  _exit(1);
}

void OnPlplotAbort(const char* message) {
  if (gActive != nullptr && gActive->aborted.empty()) gActive->aborted = message;
}

const char* DeviceOf(OutputKind kind) {
  switch (kind) {
    case OutputKind::okPng:
      return "pngcairo";
    case OutputKind::okPdf:
      return "pdfcairo";
    default:
      return "svg";
  }
}

bool HasDevice(const char* device) {
  constexpr int kMaxDevices = 128;
  const char* menuTexts[kMaxDevices] = {};
  const char* deviceNames[kMaxDevices] = {};
  const char** menu = menuTexts;
  const char** names = deviceNames;
  int count = kMaxDevices;  // in: room in the arrays; out: the number of devices
  plgDevs(&menu, &names, &count);
  for (int k = 0; k < count; ++k) {
    if (std::strcmp(names[k], device) == 0) return true;
  }
  return false;
}

void DrawCurve(const WorkData& data, const std::string& title) {
  std::vector<PLFLT> xs, ys;
  for (int point = 0; point < data.xCount; ++point) {
    xs.push_back(data.X(point));
    ys.push_back(data.Y(point));
  }
  const ValueRange x = FitRange(xs);
  ValueRange y = FitRange(ys);
  const double margin = (y.high / 2 - y.low / 2) * 2 * kCurveMargin;
  y = {y.low - margin, y.high + margin};
  plcol0(kAxisIndex);
  plenv(x.low, x.high, y.low, y.high, 0, 1);
  pllab("x", "f(x)", title.c_str());
  plcol0(kCurveIndex);
  plwidth(1.5);
  plline(data.xCount, xs.data(), ys.data());
}

// The grid's values as PLplot's matrix: rows of z along Y for each X.
struct GridMatrix {
  std::vector<PLFLT> cells;
  std::vector<const PLFLT*> rows;
  std::vector<PLFLT> xs, ys;
};

GridMatrix MatrixOf(const WorkData& data, const PlotOptions& options) {
  GridMatrix matrix;
  const auto nx = static_cast<std::size_t>(data.xCount), ny = static_cast<std::size_t>(data.yCount);
  matrix.cells.resize(nx * ny);
  for (int i = 0; i < data.xCount; ++i) {
    for (int j = 0; j < data.yCount; ++j) {
      matrix.cells[static_cast<std::size_t>(i) * ny + static_cast<std::size_t>(j)] = data.Z(i, j);
    }
  }
  for (std::size_t i = 0; i < nx; ++i) matrix.rows.push_back(&matrix.cells[i * ny]);
  for (int i = 0; i < data.xCount; ++i) {
    matrix.xs.push_back(GridCoordinate(options.x, i, data.xCount));
  }
  for (int j = 0; j < data.yCount; ++j) {
    matrix.ys.push_back(GridCoordinate(options.y, j, data.yCount));
  }
  return matrix;
}

void SetColourMap() {
  // From dark blue over green and yellow to red, as the levels of the text screen's map rise.
  const PLFLT position[] = {0.0, 0.35, 0.65, 1.0};
  const PLFLT red[] = {0.1, 0.1, 0.95, 0.8};
  const PLFLT green[] = {0.1, 0.65, 0.85, 0.1};
  const PLFLT blue[] = {0.6, 0.35, 0.1, 0.1};
  plscmap1l(1, 4, position, red, green, blue, nullptr);
}

void DrawShadeMap(const WorkData& data, const PlotOptions& options, const std::string& title) {
  const GridMatrix matrix = MatrixOf(data, options);
  const ValueRange z = FitRange(data.numbers);
  std::vector<PLFLT> levels;
  for (int k = 0; k <= kShadeLevels; ++k) {
    levels.push_back(z.low + (z.high / 2 - z.low / 2) * 2 * k / kShadeLevels);
  }
  levels.back() = z.high;
  const PLFLT xLow = matrix.xs.front(), xHigh = matrix.xs.back();
  const PLFLT yLow = matrix.ys.front(), yHigh = matrix.ys.back();
  pladv(0);
  plvpor(0.1, 0.8, 0.12, 0.9);
  plwind(xLow, xHigh, yLow, yHigh);
  SetColourMap();
  plshades(matrix.rows.data(), data.xCount, data.yCount, nullptr, xLow, xHigh, yLow, yHigh,
           levels.data(), static_cast<PLINT>(levels.size()), 1, 0, 0, plfill, 1, nullptr, nullptr);
  plcol0(kAxisIndex);
  plbox("bcnst", 0, 0, "bcnstv", 0, 0);
  pllab("x", "y", title.c_str());

  PLFLT width = 0, height = 0;
  const PLINT labelOptions[] = {PL_COLORBAR_LABEL_BOTTOM};
  const char* labels[] = {"z"};
  const char* axisOptions[] = {"bcvtm"};
  const PLFLT ticks[] = {0};
  const PLINT subTicks[] = {0};
  const PLINT valueCounts[] = {static_cast<PLINT>(levels.size())};
  const PLFLT* values[] = {levels.data()};
  plcolorbar(&width, &height, PL_COLORBAR_SHADE | PL_COLORBAR_SHADE_LABEL, 0, 0.02, 0.0, 0.04, 0.78,
             kBackgroundIndex, kColourBarLabelColour, 1, 0.0, 0.0, 0, 0, 1, labelOptions, labels, 1,
             axisOptions, ticks, subTicks, valueCounts, values);
}

void DrawSurface(const WorkData& data, const PlotOptions& options, const std::string& title) {
  const GridMatrix matrix = MatrixOf(data, options);
  const ValueRange z = FitRange(data.numbers);
  pladv(0);
  plvpor(0.0, 1.0, 0.0, 0.9);
  plwind(-1.0, 1.0, -0.75, 1.35);
  plcol0(kAxisIndex);
  plw3d(1.0, 1.0, 0.8, matrix.xs.front(), matrix.xs.back(), matrix.ys.front(), matrix.ys.back(),
        z.low, z.high, 30, 30);
  plbox3("bnstu", "x", 0, 0, "bnstu", "y", 0, 0, "bcdmnstuv", "z", 0, 0);
  SetColourMap();
  plsurf3d(matrix.xs.data(), matrix.ys.data(), matrix.rows.data(), data.xCount, data.yCount,
           MAG_COLOR | FACETED, nullptr, 0);
  plcol0(kAxisIndex);
  plmtex("t", 0.5, 0.5, 0.5, title.c_str());
}

// The environment's font families would lengthen the cairo driver's markup in front of every
// text beyond what the texts' limits allow for; PLplot's own families are used.
void ForgetFontFamilies() {
  for (const char* name : {"PLPLOT_FREETYPE_SANS_FAMILY", "PLPLOT_FREETYPE_SERIF_FAMILY",
                           "PLPLOT_FREETYPE_MONO_FAMILY", "PLPLOT_FREETYPE_SCRIPT_FAMILY",
                           "PLPLOT_FREETYPE_SYMBOL_FAMILY"}) {
    unsetenv(name);
  }
}

// The title as PLplot gets it: the given one (its length checked with the options), or the
// file's name made to fit.
std::string TitleOf(const WorkData& data, const PlotOptions& options) {
  return EscapePlotText(options.title.empty() ? FitDefaultTitle(options.output, data.fileName)
                                              : options.title);
}

void Draw(const WorkData& data, const PlotOptions& options) {
  const std::string title = TitleOf(data, options);
  if (data.kind == WorkKind::wkInterval) {
    DrawCurve(data, title);
  } else if (options.surface) {
    DrawSurface(data, options, title);
  } else {
    DrawShadeMap(data, options, title);
  }
}

}  // namespace

bool ExportPlot(const WorkData& data, const PlotOptions& options, std::string& error) {
  const char* device = DeviceOf(options.output);
  if (!TitleFault(options.title).empty() ||
      MeasurePlotText(options.output, options.title) > PlotTextLimit(options.output)) {
    error = "the title is not valid UTF-8 or too long for the output";
    return false;
  }
  ActiveExport active;
  active.target = options.outputPath;
  if (!active.file.Open(options.outputPath)) {
    error = "cannot write " + options.outputPath + ": " + active.file.LastError();
    return false;
  }
  FILE* stream = OpenStream(active);
  if (stream == nullptr) {
    error = "cannot write " + options.outputPath + ": " + std::strerror(errno);
    return false;
  }
  gActive = &active;
  SilenceStandardError(active);
  plsexit(OnPlplotExit);
  plsabort(OnPlplotAbort);
  ForgetFontFamilies();
  const bool hasDevice = HasDevice(device);
  if (hasDevice) {
    plsdev(device);
    plsfile(stream);
    plspage(0, 0, options.width, options.height, 0, 0);
    plscolbg(255, 255, 255);
    plscol0(kAxisIndex, 0x20, 0x20, 0x20);
    plscol0(kCurveIndex, kCurveRed, kCurveGreen, kCurveBlue);
    plinit();
    Draw(data, options);
    plend();
  } else {
    std::fclose(stream);
  }
  RestoreStandardError(active);
  gActive = nullptr;

  if (!hasDevice) {
    error = std::string("PLplot has no '") + device +
            "' output here (plplot-driver-cairo "
            "gives PNG and PDF)";
  } else if (active.writeError != 0) {
    error = "cannot write " + options.outputPath + ": " + std::strerror(active.writeError);
  } else if (!active.aborted.empty()) {
    error = "cannot draw " + options.outputPath + ": PLplot: " + active.aborted;
  } else if (!active.file.Commit()) {
    error = "cannot write " + options.outputPath + ": " + active.file.LastError();
  } else {
    return true;
  }
  active.file.Abandon();
  return false;
}

}  // namespace plot
