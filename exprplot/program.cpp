// The plotter's driver: the command line, the work file, then one of the three ways to show it.
#include "exprplot/program.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "exprplot/command_line.h"
#include "exprplot/computed_plot.h"
#include "exprplot/export_module.h"
#include "exprplot/table_output.h"
#include "exprplot/text_plot.h"
#include "system/command_line.h"
#include "system/messages.h"
#include "system/process_start.h"
#include "system/safe_write.h"
#include "workfile/reader.h"
#include "workfile/writer.h"

#ifndef EXPR_EXPORT_DIRECTORY_FROM_PROGRAMS
#error "EXPR_EXPORT_DIRECTORY_FROM_PROGRAMS is set by the build from the install directories"
#endif

namespace plot {

namespace {

// The installed export module's directory relative to exprplot's ("../lib/<package>").
constexpr const char* kExportDirectoryFromPrograms = EXPR_EXPORT_DIRECTORY_FROM_PROGRAMS;

void WriteErrorLine(std::string_view message) {
  con::WriteErrorLine(kProgramName, message);
}

// Writes `text` on standard output; a failure is the run-time error's exit code.
int WriteOutput(const std::string& text) {
  return con::WriteStandardOutput(kProgramName, text);
}

// The options that only a grid file takes.
bool CheckOptionsForKind(const PlotOptions& options, const WorkData& data, std::string& error) {
  if (data.kind == WorkKind::wkGrid) return true;
  if (options.x.given || options.y.given || options.surface) {
    error = con::FillMessage(
        con::MessageText(
            "--x, --y and --surface go with a grid file (munka2.tmp); {1} is an interval"),
        {data.fileName});
    return false;
  }
  return true;
}

// Writes the computed plot's work file (--workfile); false with the message when it fails.
bool WriteComputedWorkFile(const ComputedPlot& plot, const PlotOptions& options) {
  const char* path = options.compute.axisCount == 2 ? kGridFileName : kIntervalFileName;
  if (!plot.workFileComplete) {
    WriteErrorLine(
        con::FillMessage(con::MessageText("{1} is not written: a work file holds no gap"), {path}));
    return true;
  }
  std::string reason;
  if (calc::WriteWorkFile(path, plot.workFile, &reason)) return true;
  WriteErrorLine(con::FillMessage(con::MessageText("cannot write {1}: {2}"), {path, reason}));
  return false;
}

// The export module's entry, loaded now; null, with the message in `error`, when it cannot be.
ExportEntry LoadExportEntry(std::string& error) {
  // Installed, the module lies in <lib>/<package>/ beside <bin>/; in the build tree, beside
  // exprplot. Never through the loader's search path, which could name another file.
  const std::string directory = con::ProgramFolder();
  const std::string installed = directory + kExportDirectoryFromPrograms + "/" + kExportModuleName;
  const std::string beside = directory + kExportModuleName;
  for (const std::string* module : {&installed, &beside}) {
    struct stat status {};
    if (stat(module->c_str(), &status) != 0) continue;
    // Never unloaded: the process ends after the export.
    void* handle = dlopen(module->c_str(), RTLD_LAZY | RTLD_LOCAL);
    void* entry = handle == nullptr ? nullptr : dlsym(handle, kExportEntryName);
    if (entry != nullptr) return reinterpret_cast<ExportEntry>(entry);
    const char* reason = dlerror();
    error = con::FillMessage(con::MessageText("cannot load the export module {1}: {2}"),
                             {*module, reason != nullptr ? reason : ""});
    return nullptr;
  }
  error = con::FillMessage(con::MessageText("cannot load the export module {1}: {2}"),
                           {installed, con::SystemErrorText(ENOENT)});
  return nullptr;
}

// Puts `data` where the options say: its table on standard output (`table()`), an export, or the
// screen.
template <typename Table>
int PresentPlot(con::CommandLine& line, const PlotOptions& options, const WorkData& data,
                Table table) {
  switch (options.output) {
    case OutputKind::okTsv:
      return WriteOutput(table());
    case OutputKind::okSvg:
    case OutputKind::okPng:
    case OutputKind::okPdf: {
      std::string error;
      const ExportEntry entry = LoadExportEntry(error);
      if (entry != nullptr && entry(data, options, con::ChosenLanguage(), error)) return 0;
      WriteErrorLine(error);
      return con::kFileExitCode;
    }
    case OutputKind::okScreen:
      break;
  }
  std::vector<char*> operands = line.OperandVector();
  con::Start(con::CodePage::cp852, static_cast<int>(operands.size()) - 1, operands.data());
  return con::Run([&] { ShowPlot(data, options); });
}

int ShowComputedPlot(con::CommandLine& line, const PlotOptions& options) {
  const ComputedPlot plot = ComputePlot(options);
  if (plot.exitCode == con::kUsageExitCode)
    return con::ReportUsageError(kPlotProgramText, plot.errorLines.front());
  for (const std::string& errorLine : plot.errorLines) WriteErrorLine(errorLine);
  if (plot.exitCode != 0) return plot.exitCode;
  if (options.compute.writeWorkFile && !WriteComputedWorkFile(plot, options))
    return con::kFileExitCode;
  return PresentPlot(line, options, plot.data, [&] { return plot.table; });
}

}  // namespace

int RunPlotter(int argc, char** argv) {
  con::CommandLine line;
  if (auto code = con::ScanCommandLine(kPlotProgramText, PlotOptionDefinitions(), argc, argv, line))
    return *code;
  PlotOptions options;
  std::string error;
  if (!ReadPlotOptions(line, options, error)) return con::ReportUsageError(kPlotProgramText, error);

  if (!options.expressions.empty()) return ShowComputedPlot(line, options);

  std::string path = options.file;
  if (path.empty() && !ChooseWorkFile("", path, error)) {
    WriteErrorLine(error);
    return con::kFileExitCode;
  }
  const ReadOutcome outcome = ReadWorkFile(path);
  if (!outcome.ok) {
    WriteErrorLine(outcome.error);
    return con::kFileExitCode;
  }
  if (!CheckOptionsForKind(options, outcome.data, error)) {
    return con::ReportUsageError(kPlotProgramText, error);
  }

  return PresentPlot(line, options, outcome.data,
                     [&] { return FormatTable(outcome.data, options); });
}

}  // namespace plot
