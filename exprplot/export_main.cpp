// exprplot-export: the export half of exprplot, which runs it with the file already chosen and
// checked. Kept apart so that only an export loads PLplot.
#include <unistd.h>

#include <string>
#include <vector>

#include "exprplot/command_line.h"
#include "exprplot/export.h"
#include "system/command_line.h"
#include "system/process_start.h"
#include "system/safe_write.h"
#include "workfile/reader.h"

namespace {

int Fail(int code, const std::string& message) {
  (void)con::WriteAll(STDERR_FILENO, std::string(plot::kProgramName) + ": " + message + "\n");
  return code;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// In sanitizer builds: fontconfig and the module loader under PLplot's cairo driver keep their
// caches until the process ends; those are theirs, not leaks of this program.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libltdl.so\n";
}
#endif

int main(int argc, char** argv) {
  con::PrepareProcess();
  con::CommandLine line;
  if (auto code = con::ScanCommandLine(plot::kPlotProgramText, plot::PlotOptionDefinitions(), argc,
                                       argv, line)) {
    return *code;
  }
  plot::PlotOptions options;
  std::string error;
  if (!plot::ReadPlotOptions(line, options, error)) {
    return con::ReportUsageError(plot::kPlotProgramText, error);
  }
  const bool exporting = options.output == plot::OutputKind::okSvg ||
                         options.output == plot::OutputKind::okPng ||
                         options.output == plot::OutputKind::okPdf;
  if (!exporting || options.file.empty()) {
    return Fail(con::kUsageExitCode, std::string(plot::kExportProgramName) +
                                         " is run by exprplot for --svg, --png and --pdf");
  }
  const plot::ReadOutcome outcome = plot::ReadWorkFile(options.file);
  if (!outcome.ok) return Fail(con::kFileExitCode, outcome.error);
  if (!plot::ExportPlot(outcome.data, options, error)) return Fail(con::kFileExitCode, error);
  return 0;
}
