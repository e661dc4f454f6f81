// exprplot-export: the export half of exprplot, which runs it with the file already chosen and
// checked. Kept apart so that only an export loads PLplot. A helper, not a command: it takes
// exprplot's export options and a FILE, and its own help says so.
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

const con::ProgramText kExportProgramText{
    "exprplot-export",
    "Usage: exprplot-export --svg OUT.svg | --png OUT.png | --pdf OUT.pdf [--size WIDTHxHEIGHT]\n"
    "                       [--title TEXT] [--x START:END] [--y START:END] [--surface] [--] FILE\n"
    "       exprplot-export --help | --version\n",
    "The export helper of exprplot: it writes the work file FILE as SVG, PNG or PDF through\n"
    "PLplot. exprplot runs it for --svg, --png and --pdf, once it has chosen and checked the\n"
    "file, so that only an export loads PLplot; it is not meant to be run by hand. The options\n"
    "are those of exprplot (see exprplot --help and exprplot(1)); FILE is required. Its\n"
    "messages are exprplot's.\n"
    "\n"
    "Exit status: 0 done; 1 a file that cannot be read or written; 64 a usage error.\n"};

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
  if (auto code = con::ScanCommandLine(kExportProgramText, plot::PlotOptionDefinitions(), argc,
                                       argv, line)) {
    return *code;
  }
  plot::PlotOptions options;
  std::string error;
  if (!plot::ReadPlotOptions(line, options, error)) {
    return con::ReportUsageError(kExportProgramText, error);
  }
  const bool exporting = options.output == plot::OutputKind::okSvg ||
                         options.output == plot::OutputKind::okPng ||
                         options.output == plot::OutputKind::okPdf;
  if (!exporting || options.file.empty()) {
    return con::ReportUsageError(kExportProgramText,
                                 "an output (--svg, --png or --pdf) and a FILE are needed");
  }
  const plot::ReadOutcome outcome = plot::ReadWorkFile(options.file);
  if (!outcome.ok) return Fail(con::kFileExitCode, outcome.error);
  if (!plot::ExportPlot(outcome.data, options, error)) return Fail(con::kFileExitCode, error);
  return 0;
}
