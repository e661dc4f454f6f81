// The command line every program shares: option scanning, --help, --version and usage errors.
//
// A program describes its options (each with the number of words it takes) and its texts; the
// scanner walks the arguments once, before the console starts. Words that start with "-" are
// options, except a lone "-" and the words an option takes as its own arguments
// (`--interval -1 1 5`); "--" ends the options, so every later word is an operand. Options and
// operands may come in any order. A long option with one argument also takes it as
// "--name=VALUE". --help (also -h) and --version are every program's; the first of them, or the
// first unknown option, decides. A usage error is its one line and a pointer to --help, so that
// the fault is not lost above the synopsis.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "system/exit_codes.h"

namespace con {

// The project's version, set once for every program.
std::string_view ProjectVersion();

// One option of a program: its long name ("--interval"), an optional short name ("-e"), how many
// words after it are its arguments, and their names for messages ("START END POINTS").
struct OptionDefinition {
  std::string_view longName;
  std::string_view shortName;
  int argumentCount = 0;
  std::string_view argumentNames;
};

// What a program tells the user about itself, UTF-8 text. `usage` is the synopsis (one or more
// lines, each ending in a line end) shown first by --help; `help` is the rest
// of the --help text (options, keys, glossary), printed after the usage. Both are printed in the
// messages' language: mark them with MessageKey() (system/messages.h) so that the catalogue
// holds their translations.
struct ProgramText {
  std::string_view name;
  std::string_view usage;
  std::string_view help;
};

// One option as given: its long name and its argument words.
struct GivenOption {
  std::string_view name;
  std::vector<std::string> arguments;
};

// The scanned command line: the program's path, the options in the order given and the operands.
struct CommandLine {
  std::string programPath;
  std::vector<GivenOption> options;
  std::vector<std::string> operands;

  // The last occurrence of the option `longName`, or nullptr when it was not given.
  const GivenOption* Find(std::string_view longName) const;
  bool Has(std::string_view longName) const { return Find(longName) != nullptr; }
  // The program's path followed by the operands, as an argument vector for con::Start (the
  // pointers stay valid while this CommandLine lives and is not changed); null-terminated, so
  // size() - 1 is the argument count.
  std::vector<char*> OperandVector();
};

// Scans `argc`/`argv` against `options` (plus --help, --version and --lang, which chooses the
// languages (system/messages.h) before anything is printed). On --help or --version
// prints that text on standard output and returns 0 (2 if the write fails); on a usage error
// prints one line and "Try '<name> --help' for more." on standard error and returns
// kUsageExitCode. Otherwise fills
// `line` and returns nothing: the program goes on.
[[nodiscard]] std::optional<int> ScanCommandLine(const ProgramText& program,
                                                 std::span<const OptionDefinition> options,
                                                 int argc, char** argv, CommandLine& line);

// Reports a usage error the program finds after the scan: "<name>: <message>" and
// "Try '<name> --help' for more." on standard error. Returns kUsageExitCode.
int ReportUsageError(const ProgramText& program, std::string_view message);

// Writes "<name>: <message>" and a line end on standard error (UTF-8).
void WriteErrorLine(std::string_view name, std::string_view message);

// Writes `bytes` on standard output. Returns 0, or after a failed write (a closed pipe has already
// ended the program by SIGPIPE) kRunTimeErrorExitCode, with "<name>: writing standard output:
// <reason>" on standard error.
[[nodiscard]] int WriteStandardOutput(std::string_view name, std::string_view bytes);

}  // namespace con
