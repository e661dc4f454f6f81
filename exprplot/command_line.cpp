// The command line: one table of options, one walk over the words, then each value checked.
#include "exprplot/command_line.h"

#include <array>
#include <charconv>
#include <string>

#ifndef EXPR_PROJECT_VERSION
#define EXPR_PROJECT_VERSION "unknown"
#endif

namespace plot {

namespace {

// The most pixels (or points) along either side of an export.
constexpr int kMinSide = 16;
constexpr int kMaxSide = 10000;

enum class OptionName : std::uint8_t {
  onSvg,
  onPng,
  onPdf,
  onTsv,
  onSize,
  onTitle,
  onX,
  onY,
  onSurface,
  onHelp,
  onVersion,
};

struct OptionDefinition {
  std::string_view longName;
  bool takesValue;
  OptionName name;
};

constexpr std::array<OptionDefinition, 11> kOptions = {{
    {"--svg", true, OptionName::onSvg},
    {"--png", true, OptionName::onPng},
    {"--pdf", true, OptionName::onPdf},
    {"--tsv", false, OptionName::onTsv},
    {"--size", true, OptionName::onSize},
    {"--title", true, OptionName::onTitle},
    {"--x", true, OptionName::onX},
    {"--y", true, OptionName::onY},
    {"--surface", false, OptionName::onSurface},
    {"--help", false, OptionName::onHelp},
    {"--version", false, OptionName::onVersion},
}};

const OptionDefinition* FindOption(std::string_view word) {
  for (const OptionDefinition& option : kOptions) {
    if (option.longName == word) return &option;
  }
  return nullptr;
}

// "WIDTHxHEIGHT", each a whole number of kMinSide..kMaxSide.
bool ParseSize(std::string_view text, int& width, int& height) {
  const std::size_t cross = text.find('x');
  if (cross == std::string_view::npos) return false;
  const auto parseSide = [](std::string_view side, int& value) {
    if (side.empty() || side.size() > 5) return false;
    for (const char c : side) {
      if (c < '0' || c > '9') return false;
    }
    std::from_chars(side.data(), side.data() + side.size(), value);
    return value >= kMinSide && value <= kMaxSide;
  };
  return parseSide(text.substr(0, cross), width) && parseSide(text.substr(cross + 1), height);
}

// "START:END", two typed reals, START below END.
bool ParseRange(std::string_view text, AxisRange& range) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  if (!r6::ParseTypedReal(text.substr(0, colon), range.start) ||
      !r6::ParseTypedReal(text.substr(colon + 1), range.end)) {
    return false;
  }
  range.given = true;
  range.text = text;
  return range.start < range.end;
}

// Sets the output of an export or --tsv; a second one is a usage error.
bool SetOutput(PlotOptions& options, OutputKind kind, std::string_view path, std::string& error) {
  if (options.output != OutputKind::okScreen) {
    error = "only one of --svg, --png, --pdf and --tsv may be given";
    return false;
  }
  if (kind != OutputKind::okTsv && path.empty()) {
    error = "the output file's name is empty";
    return false;
  }
  options.output = kind;
  options.outputPath = path;
  return true;
}

// Applies one option and its value; false with `error` set when the value is wrong.
bool ApplyOption(OptionName name, std::string_view value, PlotOptions& options,
                 std::string& error) {
  switch (name) {
    case OptionName::onSvg:
      return SetOutput(options, OutputKind::okSvg, value, error);
    case OptionName::onPng:
      return SetOutput(options, OutputKind::okPng, value, error);
    case OptionName::onPdf:
      return SetOutput(options, OutputKind::okPdf, value, error);
    case OptionName::onTsv:
      return SetOutput(options, OutputKind::okTsv, value, error);
    case OptionName::onSize:
      if (ParseSize(value, options.width, options.height)) return true;
      error = "--size wants WIDTHxHEIGHT, each " + std::to_string(kMinSide) + " to " +
              std::to_string(kMaxSide) + ", not '" + std::string(value) + "'";
      return false;
    case OptionName::onTitle:
      if (IsPrintableUtf8(value)) {
        options.title = value;
        return true;
      }
      error = "--title must be valid UTF-8 without control characters";
      return false;
    case OptionName::onX:
    case OptionName::onY: {
      AxisRange& range = name == OptionName::onX ? options.x : options.y;
      if (ParseRange(value, range)) return true;
      error = std::string(name == OptionName::onX ? "--x" : "--y") +
              " wants START:END, two numbers with START below END, not '" + std::string(value) +
              "'";
      return false;
    }
    case OptionName::onSurface:
      options.surface = true;
      return true;
    case OptionName::onHelp:
    case OptionName::onVersion:
      break;
  }
  return true;
}

// The options that make sense only together with others.
bool CheckCombination(const PlotOptions& options, bool sizeGiven, bool titleGiven,
                      std::string& error) {
  const bool exporting = options.output == OutputKind::okSvg ||
                         options.output == OutputKind::okPng || options.output == OutputKind::okPdf;
  if (!exporting && (sizeGiven || titleGiven || options.surface)) {
    error = "--size, --title and --surface go with --svg, --png or --pdf";
    return false;
  }
  return true;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string> args) {
  CommandLine line;
  PlotOptions& options = line.options;
  bool optionsEnded = false, sizeGiven = false, titleGiven = false;
  const auto fail = [&line](std::string message) {
    line.action = CommandAction::caUsageError;
    line.error = std::move(message);
    return line;
  };
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& word = args[k];
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      if (!options.file.empty()) return fail("only one FILE may be given");
      if (word.empty()) return fail("the file's name is empty");
      options.file = word;
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = word.find('=');
    const std::string_view name = std::string_view(word).substr(0, equals);
    const OptionDefinition* option = FindOption(name);
    if (option == nullptr) return fail("unknown option '" + std::string(name) + "'");
    if (option->name == OptionName::onHelp || option->name == OptionName::onVersion) {
      line.action =
          option->name == OptionName::onHelp ? CommandAction::caHelp : CommandAction::caVersion;
      return line;
    }
    std::string value;
    if (equals != std::string::npos) {
      if (!option->takesValue) return fail(std::string(name) + " takes no value");
      value = word.substr(equals + 1);
    } else if (option->takesValue) {
      if (k + 1 >= args.size()) return fail(std::string(name) + " needs a value");
      value = args[++k];
    }
    sizeGiven = sizeGiven || option->name == OptionName::onSize;
    titleGiven = titleGiven || option->name == OptionName::onTitle;
    std::string error;
    if (!ApplyOption(option->name, value, options, error)) return fail(error);
  }
  std::string error;
  if (!CheckCombination(options, sizeGiven, titleGiven, error)) return fail(error);
  return line;
}

std::vector<std::string> ExportArguments(const PlotOptions& options, const std::string& file) {
  std::vector<std::string> args;
  switch (options.output) {
    case OutputKind::okSvg:
      args.push_back("--svg");
      break;
    case OutputKind::okPng:
      args.push_back("--png");
      break;
    case OutputKind::okPdf:
      args.push_back("--pdf");
      break;
    case OutputKind::okScreen:
    case OutputKind::okTsv:
      return args;
  }
  args.push_back(options.outputPath);
  args.push_back("--size");
  args.push_back(std::to_string(options.width) + "x" + std::to_string(options.height));
  if (!options.title.empty()) {
    args.push_back("--title");
    args.push_back(options.title);
  }
  for (const auto& [flag, range] : {std::pair{"--x", &options.x}, std::pair{"--y", &options.y}}) {
    if (!range->given) continue;
    args.push_back(flag);
    args.push_back(range->text);
  }
  if (options.surface) args.push_back("--surface");
  args.push_back("--");
  args.push_back(file);
  return args;
}

std::string UsageText() {
  return "usage: exprplot [FILE]\n"
         "       exprplot --svg OUT.svg | --png OUT.png | --pdf OUT.pdf [--size WIDTHxHEIGHT]\n"
         "                [--title TEXT] [--x START:END] [--y START:END] [--surface] [FILE]\n"
         "       exprplot --tsv [--x START:END] [--y START:END] [FILE]\n"
         "       exprplot --help | --version\n";
}

std::string HelpText() {
  return UsageText() +
         "\n"
         "Plots a work file of exprcalc: munka1.tmp (a function tabulated over an interval) or\n"
         "munka2.tmp (a function over a grid). Without FILE it reads whichever of the two in\n"
         "the current directory was written last. With no output option the plot is shown on\n"
         "the text screen (80x24 is enough); headless when the input is not a terminal.\n"
         "\n"
         "Options:\n"
         "  --svg OUT, --png OUT, --pdf OUT\n"
         "                   write the plot to OUT instead of showing it (no screen)\n"
         "  --size WxH       size of the export: pixels for PNG, points for SVG and PDF\n"
         "                   (default 800x600)\n"
         "  --title TEXT     title of the export (UTF-8; default the file's name)\n"
         "  --x START:END    grid only: the x range the grid spans (default: point numbers)\n"
         "  --y START:END    grid only: the y range the grid spans\n"
         "  --surface        grid only: a 3D surface instead of the shaded map\n"
         "  --tsv            print the data as tab-separated text: x, f(x) or x, y, z per line\n"
         "  --help           show this text;  --version  show the version\n"
         "  --               end of the options (a FILE may then start with '-')\n"
         "\n"
         "Keys (text screen):\n"
         "  Left, Right      move the cursor to the previous or next point (grid: column)\n"
         "  Up, Down         grid: move the cursor to the next or previous row\n"
         "  Home, End        first or last point;  PgUp, PgDn  a tenth of the points back or on\n"
         "                   (grid without colours: scroll the rows)\n"
         "  + and -          halve or double the x range around the cursor\n"
         "  0                show all the points again\n"
         "  Esc, q           end\n"
         "\n"
         "Words on the screen:\n"
         "  Függvényábrázolás  plotting a function     Nyilak: mozgás   arrows: move\n"
         "  nagyítás           zoom                    teljes kép       whole picture\n"
         "  vége               end                     pont             point\n"
         "  Szintek            levels (of the map)     sor              line (in messages)\n"
         "\n"
         "Exit status: 0 done; 1 a file that cannot be read or written; 64 a usage error.\n";
}

std::string VersionText() {
  return std::string(kProgramName) + " " + EXPR_PROJECT_VERSION + "\n";
}

bool IsPrintableUtf8(std::string_view text) {
  std::size_t k = 0;
  while (k < text.size()) {
    const auto byte = static_cast<unsigned char>(text[k]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) return false;
      ++k;
      continue;
    }
    int length;
    char32_t code;
    if ((byte & 0xE0) == 0xC0) {
      length = 2;
      code = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
      length = 3;
      code = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
      length = 4;
      code = byte & 0x07;
    } else {
      return false;
    }
    if (k + static_cast<std::size_t>(length) > text.size()) return false;
    for (int n = 1; n < length; ++n) {
      const auto next = static_cast<unsigned char>(text[k + static_cast<std::size_t>(n)]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
        (code >= 0x80 && code < 0xA0)) {
      return false;
    }
    k += static_cast<std::size_t>(length);
  }
  return true;
}

}  // namespace plot
