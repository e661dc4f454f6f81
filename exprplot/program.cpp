// The plotter's driver: the command line, the work file, then one of the three ways to show it.
#include "exprplot/program.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "exprplot/command_line.h"
#include "exprplot/computed_plot.h"
#include "exprplot/export.h"
#include "exprplot/plot_data_json.h"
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

// The installed export program's directory relative to exprplot's ("../libexec/<package>").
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

// Puts `data` where the options say: its table on standard output (`table()`), an export (the
// export program, which replaces this process unless it cannot be started), or the screen.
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
      RunExportProgram(data, options, error);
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

void RunExportProgram(const std::vector<std::string>& args, std::string& error) {
  // Installed, the helper lies in <libexec>/<package>/ beside <bin>/; in the build tree, beside
  // exprplot. Never through PATH, which could name another program of that name.
  const std::string directory = con::ProgramFolder();
  const std::string installed = directory + kExportDirectoryFromPrograms + "/" + kExportProgramName;
  const std::string beside = directory + kExportProgramName;
  std::vector<char*> argv;
  argv.push_back(nullptr);  // the program's path, set for each try
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  int reason = 0;
  std::string tried;
  for (const std::string* program : {&installed, &beside}) {
    argv[0] = const_cast<char*>(program->c_str());
    execv(program->c_str(), argv.data());
    // The first failure that is not a missing file says most (a helper there but not runnable).
    if (reason == 0 || reason == ENOENT) {
      reason = errno;
      tried = *program;
    }
  }
  error = con::FillMessage(con::MessageText("cannot run the export program {1}: {2}"),
                           {tried, con::SystemErrorText(reason)});
}

void RunExportProgram(const WorkData& data, const PlotOptions& options, std::string& error) {
  // The data go in an anonymous file that becomes the export program's standard input: no name
  // on the disk, and no limit of a pipe's size before the program runs. A work file's plot goes
  // the same way, with the file's name, so that the export program does not read and check the
  // file again.
  const int descriptor = memfd_create("exprplot-data", 0);
  if (descriptor < 0) {
    error = con::FillMessage(con::MessageText("cannot hand the plot to the export program: {1}"),
                             {con::SystemErrorText(errno)});
    return;
  }
  if (!con::WriteAll(descriptor, FormatPlotData(data)) || lseek(descriptor, 0, SEEK_SET) != 0 ||
      dup2(descriptor, STDIN_FILENO) < 0) {
    error = con::FillMessage(con::MessageText("cannot hand the plot to the export program: {1}"),
                             {con::SystemErrorText(errno)});
    close(descriptor);
    return;
  }
  close(descriptor);
  const bool computed = !data.labels.empty();
  std::vector<std::string> args = ExportArguments(options, data.fileName);
  args.insert(args.end() - 2, std::string(kComputedDataOption));  // before the "--" and the FILE
  if (computed) args.resize(args.size() - 2);
  RunExportProgram(args, error);
}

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
