// exprplot-export: the export half of exprplot, which runs it with the file already chosen and
// checked. Kept apart so that only an export loads PLplot. A helper, not a command: it takes
// exprplot's export options and a FILE, and its own help says so.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "exprplot/command_line.h"
#include "exprplot/export.h"
#include "exprplot/plot_data_json.h"
#include "system/command_line.h"
#include "system/messages.h"
#include "system/process_start.h"
#include "system/safe_write.h"
#include "workfile/reader.h"

namespace {

constexpr const char* kExportUsage = con::MessageKey(
    "Usage: exprplot-export --svg OUT.svg | --png OUT.png | --pdf OUT.pdf [--size WIDTHxHEIGHT]\n"
    "                       [--title TEXT] [--x START:END] [--y START:END] [--surface]\n"
    "                       [--lang hu|en] [--computed] [--] FILE | --computed\n"
    "       exprplot-export --help | --version\n");

constexpr const char* kExportHelp = con::MessageKey(
    "The export helper of exprplot: it writes the work file FILE as SVG, PNG or PDF through\n"
    "PLplot. exprplot runs it for --svg, --png and --pdf, once it has chosen and checked the\n"
    "file, so that only an export loads PLplot; it is not meant to be run by hand. The options\n"
    "are those of exprplot (see exprplot --help and exprplot(1)). FILE is the work file; with\n"
    "--computed its values come as JSON on standard input, as exprplot read and checked them.\n"
    "--computed alone is a plot exprplot -e computed, as JSON on standard input. Its messages\n"
    "are exprplot's, in the language of --lang, which exprplot passes on (without it: the\n"
    "locale's).\n"
    "\n"
    "Exit status: 0 done; 1 a file that cannot be read or written; 64 a usage error.\n");

const con::ProgramText kExportProgramText{"exprplot-export", kExportUsage, kExportHelp};

// exprplot's options and the one that reads the plot from standard input.
std::vector<con::OptionDefinition> ExportOptions() {
  const std::span<const con::OptionDefinition> plotOptions = plot::PlotOptionDefinitions();
  std::vector<con::OptionDefinition> options(plotOptions.begin(), plotOptions.end());
  options.push_back({plot::kComputedDataOption, "", 0, ""});
  return options;
}

// The whole of standard input; false when a read fails.
bool ReadStandardInput(std::string& text) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// The plot to export: the one on standard input (computed, or that of the work file FILE), or the
// work file FILE read here.
bool ReadPlot(const con::CommandLine& line, const plot::PlotOptions& options, plot::WorkData& data,
              std::string& error) {
  if (!line.Has(plot::kComputedDataOption)) {
    plot::ReadOutcome outcome = plot::ReadWorkFile(options.file);
    error = outcome.error;
    data = std::move(outcome.data);
    return outcome.ok;
  }
  std::string text;
  if (!ReadStandardInput(text)) {
    const std::string reason = con::SystemErrorText(errno);
    error =
        con::FillMessage(con::MessageText("reading the plot exprplot handed over: {1}"), {reason});
    return false;
  }
  return plot::ParsePlotData(text, options.file, data, error);
}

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
  if (auto code = con::ScanCommandLine(kExportProgramText, ExportOptions(), argc, argv, line))
    return *code;
  plot::PlotOptions options;
  std::string error;
  if (!plot::ReadPlotOptions(line, options, error)) {
    return con::ReportUsageError(kExportProgramText, error);
  }
  const bool exporting = options.output == plot::OutputKind::okSvg ||
                         options.output == plot::OutputKind::okPng ||
                         options.output == plot::OutputKind::okPdf;
  if (!exporting || (options.file.empty() && !line.Has(plot::kComputedDataOption))) {
    return con::ReportUsageError(
        kExportProgramText,
        con::MessageText(
            "an output (--svg, --png or --pdf) and a FILE (or --computed) are needed"));
  }
  // No dialogue waits here: the catalogue is opened before any reason of the library is taken.
  con::PrepareSystemErrorTexts();
  plot::WorkData data;
  if (!ReadPlot(line, options, data, error)) return Fail(con::kFileExitCode, error);
  if (!plot::ExportPlot(data, options, error)) return Fail(con::kFileExitCode, error);
  return 0;
}
