// The plotter's driver: the command line, the work file, then one of the three ways to show it.
#include "exprplot/program.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/safe_write.h"
#include "exprplot/command_line.h"
#include "exprplot/export.h"
#include "exprplot/table_output.h"
#include "exprplot/text_plot.h"
#include "exprplot/workfile_reader.h"

namespace plot {

namespace {

constexpr int kFileErrorExitCode = 1;
constexpr int kOutputErrorExitCode = 2;

void WriteErrorLine(std::string_view message) {
  (void)con::WriteAll(STDERR_FILENO,
                      std::string(kProgramName) + ": " + std::string(message) + "\n");
}

int ReportUsageError(std::string_view message) {
  WriteErrorLine(message);
  (void)con::WriteAll(STDERR_FILENO, UsageText());
  return kUsageExitCode;
}

// Writes `text` on standard output; a failure is the run-time error's exit code.
int WriteOutput(const std::string& text) {
  if (con::WriteAll(STDOUT_FILENO, text)) return 0;
  WriteErrorLine(std::string("writing standard output failed: ") + std::strerror(errno));
  return kOutputErrorExitCode;
}

// The options that only a grid file takes.
bool CheckOptionsForKind(const PlotOptions& options, const WorkData& data, std::string& error) {
  if (data.kind == WorkKind::wkGrid) return true;
  if (options.x.given || options.y.given || options.surface) {
    error = "--x, --y and --surface go with a grid file (munka2.tmp); " + data.fileName +
            " is an interval";
    return false;
  }
  return true;
}

// The directory of this process's executable, with its trailing slash.
std::string OwnDirectory() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string self(path, static_cast<std::size_t>(length));
  return self.substr(0, self.rfind('/') + 1);
}

}  // namespace

void RunExportProgram(const std::vector<std::string>& args, std::string& error) {
  const std::string program = OwnDirectory() + kExportProgramName;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  error = "cannot run the export program " + program + ": " + std::strerror(errno);
}

int RunPlotter(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLine line = ParseCommandLine(args);
  switch (line.action) {
    case CommandAction::caHelp:
      return WriteOutput(HelpText());
    case CommandAction::caVersion:
      return WriteOutput(VersionText());
    case CommandAction::caUsageError:
      return ReportUsageError(line.error);
    case CommandAction::caRun:
      break;
  }
  const PlotOptions& options = line.options;

  std::string path = options.file, error;
  if (path.empty() && !ChooseWorkFile("", path, error)) {
    WriteErrorLine(error);
    return kFileErrorExitCode;
  }
  const ReadOutcome outcome = ReadWorkFile(path);
  if (!outcome.ok) {
    WriteErrorLine(outcome.error);
    return kFileErrorExitCode;
  }
  if (!CheckOptionsForKind(options, outcome.data, error)) return ReportUsageError(error);

  switch (options.output) {
    case OutputKind::okTsv:
      return WriteOutput(FormatTable(outcome.data, options));
    case OutputKind::okSvg:
    case OutputKind::okPng:
    case OutputKind::okPdf:
      RunExportProgram(ExportArguments(options, path), error);
      WriteErrorLine(error);
      return kFileErrorExitCode;
    case OutputKind::okScreen:
      break;
  }
  con::Start(con::CodePage::cp852, argc, argv);
  return con::Run([&] { ShowPlot(outcome.data, options); });
}

}  // namespace plot
