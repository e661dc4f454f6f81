// Scanning the command line, and the texts every program prints about itself.
#include "system/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "system/messages.h"
#include "system/safe_write.h"

#ifndef EXPR_PROJECT_VERSION
#error "EXPR_PROJECT_VERSION is set by the build from the project's version"
#endif

namespace con {
namespace {

// FindDefinition returns the addresses of these three constants, and ScanCommandLine compares
// against those addresses to tell the shared options from a program's own.
constexpr OptionDefinition kHelpOption{"--help", "-h", 0, ""};
constexpr OptionDefinition kVersionOption{"--version", "", 0, ""};
constexpr OptionDefinition kLanguageOption{"--lang", "", 1, "LANGUAGE"};

// The definition a word names: a long option (the part before any "="), or a short one.
const OptionDefinition* FindDefinition(std::span<const OptionDefinition> options,
                                       std::string_view word) {
  // The shared names are tested first, so a program's own option cannot take over --help, -h,
  // --version or --lang.
  if (word == kHelpOption.longName || word == kHelpOption.shortName) return &kHelpOption;
  if (word == kVersionOption.longName) return &kVersionOption;
  if (word == kLanguageOption.longName) return &kLanguageOption;
  for (const OptionDefinition& option : options) {
    if (word == option.longName || (!option.shortName.empty() && word == option.shortName))
      return &option;
  }
  return nullptr;
}

// --help: the usage, then the rest of the help text, on standard output.
int PrintHelp(const ProgramText& program) {
  std::string text(MessageText(program.usage));
  text += '\n';
  text += MessageText(program.help);
  return WriteStandardOutput(program.name, text);
}

// --version: "<name> <version>".
int PrintVersion(const ProgramText& program) {
  std::string text(program.name);
  text += ' ';
  text += ProjectVersion();
  text += '\n';
  return WriteStandardOutput(program.name, text);
}

}  // namespace

std::string_view ProjectVersion() {
  return EXPR_PROJECT_VERSION;
}

const GivenOption* CommandLine::Find(std::string_view longName) const {
  // Searching from the back makes a repeated option's last use win: after "--x 1 --x 2" the result
  // holds "2". It points into options, so adding to that vector can invalidate it.
  auto found = std::find_if(options.rbegin(), options.rend(),
                            [&](const GivenOption& option) { return option.name == longName; });
  return found == options.rend() ? nullptr : &*found;
}

std::vector<char*> CommandLine::OperandVector() {
  std::vector<char*> vector;
  vector.push_back(programPath.data());
  for (std::string& operand : operands) vector.push_back(operand.data());
  vector.push_back(nullptr);
  return vector;
}

namespace {

// The value of the last --lang before "--" ("--lang VALUE" or "--lang=VALUE"), so that the language
// is chosen before anything is printed, whatever the options' order.
std::optional<std::string_view> FindLanguageValue(int argc, char** argv) {
  std::optional<std::string_view> value;
  for (int index = 1; index < argc; ++index) {
    const std::string_view word = argv[index] ? argv[index] : "";
    if (word == "--") break;
    // A --lang with no word after it is passed over here; ScanCommandLine then reports the missing
    // argument.
    if (word == kLanguageOption.longName && index + 1 < argc) {
      value = argv[++index] ? argv[index] : "";
    } else if (word.starts_with("--lang=")) {
      // "--lang=" is 7 characters long; with nothing after it the value is empty, which
      // ParseLanguage refuses.
      value = word.substr(7);
    }
  }
  return value;
}

}  // namespace

std::optional<int> ScanCommandLine(const ProgramText& program,
                                   std::span<const OptionDefinition> options, int argc, char** argv,
                                   CommandLine& line) {
  line = CommandLine{};
  // This pass comes first so that later messages, --help's text included, are in the chosen
  // language. A bad value ends the scan here, even when --help stands before it.
  if (const std::optional<std::string_view> value = FindLanguageValue(argc, argv)) {
    const std::optional<Language> language = ParseLanguage(*value);
    if (!language)
      return ReportUsageError(
          program, FillMessage(MessageText("--lang takes hu or en, not '{1}'"), {*value}));
    ChooseLanguage(*language);
  }
  line.programPath = argc > 0 && argv[0] ? argv[0] : std::string(program.name);
  bool optionsEnded = false;
  for (int index = 1; index < argc; ++index) {
    const std::string_view word = argv[index] ? argv[index] : "";
    // The size test makes operands of the empty word and a lone "-", and keeps word[0] in range. A
    // word such as "-5" is looked up as an option unless it follows "--".
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      line.operands.emplace_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }

    // "--name=VALUE" gives a long option its one argument inside the word.
    std::string_view name = word;
    std::optional<std::string_view> attached;
    const std::size_t equals = word.find('=');
    // The split is at the first "=", so "--name=a=b" gives the value "a=b". A short option is not
    // split: "-e=5" is looked up whole.
    if (word.starts_with("--") && equals != std::string_view::npos) {
      name = word.substr(0, equals);
      attached = word.substr(equals + 1);
    }
    const OptionDefinition* definition = FindDefinition(options, name);
    if (definition == nullptr)
      return ReportUsageError(program, FillMessage(MessageText("unknown option '{1}'"), {name}));
    // With a value attached, as in "--help=x", no text is printed and the argument count check
    // below refuses the word.
    if (definition == &kHelpOption && !attached) return PrintHelp(program);
    if (definition == &kVersionOption && !attached) return PrintVersion(program);

    // Stored under the long name even when the short one was typed, so Find needs only the long
    // one. The name is a view of the definition's text, which must outlive the CommandLine.
    GivenOption given{definition->longName, {}};
    if (attached) {
      if (definition->argumentCount != 1)
        return ReportUsageError(
            program,
            FillMessage(definition->argumentCount == 0
                            ? MessageText("option '{1}' takes no argument")
                            : MessageText("option '{1}' takes its arguments as separate words"),
                        {name}));
      given.arguments.emplace_back(*attached);
    } else {
      // The left side counts the words after this one: for "prog --interval -1 1" it is 4 - 1 - 1
      // = 2, too few for an option that takes three.
      if (argc - 1 - index < definition->argumentCount) {
        return ReportUsageError(program, FillMessage(MessageText("option '{1}' needs {2}"),
                                                     {name, definition->argumentNames}));
      }
      // Moving index along consumes these words whatever they look like, so "-1" here is an
      // argument and is not looked up as an option.
      for (int taken = 0; taken < definition->argumentCount; ++taken)
        given.arguments.emplace_back(argv[++index] ? argv[index] : "");
    }
    // --lang still passes the checks above, so that its value is consumed and does not become an
    // operand.
    if (definition == &kLanguageOption) continue;  // chosen before the scan
    line.options.push_back(std::move(given));
  }
  return std::nullopt;
}

int ReportUsageError(const ProgramText& program, std::string_view message) {
  std::string text(program.name);
  text += ": ";
  text += message;
  text += '\n';
  text += FillMessage(MessageText("Try '{1} --help' for more."), {program.name});
  text += '\n';
  (void)WriteAll(STDERR_FILENO, text);  // nothing is left to tell a failure to
  return kUsageExitCode;
}

int WriteStandardOutput(std::string_view name, std::string_view bytes) {
  if (WriteAll(STDOUT_FILENO, bytes)) return 0;
  // Saved at once, because building the message makes calls that can overwrite errno.
  const int error = errno;
  WriteErrorLine(
      name, FillMessage(MessageText("writing standard output: {1}"), {SystemErrorText(error)}));
  return kRunTimeErrorExitCode;
}

void WriteErrorLine(std::string_view name, std::string_view message) {
  std::string text(name);
  text += ": ";
  text += message;
  text += '\n';
  (void)WriteAll(STDERR_FILENO, text);  // nothing is left to tell a failure to
}

}  // namespace con
