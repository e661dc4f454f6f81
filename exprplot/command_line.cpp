// The command line: one table of options, one walk over the words, then each value checked.
#include "exprplot/command_line.h"

#include <array>
#include <charconv>
#include <string>

#include "exprplot/plot_text.h"
#include "system/messages.h"

namespace plot {

namespace {

// The most pixels (or points) along either side of an export.
constexpr int kMinSide = 16;
// Five digits, which ParseSize counts on: it refuses a longer side before converting it. A limit
// of six digits would need that length check raised too.
constexpr int kMaxSide = 10000;

// The third field is the number of words the option takes, and the code below indexes the
// arguments by it: --grid's six are split into three for X and three for Y. A new row also needs a
// branch in ApplyOption or ApplyComputeOption, since the last lines of both accept a name they
// have not compared.
constexpr con::OptionDefinition kOptions[] = {
    {"--svg", "", 1, "OUT.svg"},
    {"--png", "", 1, "OUT.png"},
    {"--pdf", "", 1, "OUT.pdf"},
    {"--tsv", "", 0, ""},
    {"--size", "", 1, "WIDTHxHEIGHT"},
    {"--title", "", 1, "TEXT"},
    {"--x", "", 1, "START:END"},
    {"--y", "", 1, "START:END"},
    {"--surface", "", 0, ""},
    {"--force-format", "", 0, ""},
    {"--expression", "-e", 1, "EXPR"},
    {"--interval", "", 3, "START END N"},
    {"--grid", "", 6, "XSTART XEND NX YSTART YEND NY"},
    {"--workfile", "", 0, ""},
};

// "WIDTHxHEIGHT", each a whole number of kMinSide..kMaxSide.
bool ParseSize(std::string_view text, int& width, int& height) {
  // Splits at the first lower-case x. "800x600x2" leaves "600x2" for the height, which the digit
  // check refuses, and "800X600" has no separator at all.
  const std::size_t cross = text.find('x');
  if (cross == std::string_view::npos) return false;
  const auto parseSide = [](std::string_view side, int& value) {
    // At most five digits means at most 99999, which fits an int, so the conversion below cannot
    // overflow and its result needs no check. Leading zeros count as digits: "00800" is 800,
    // "000800" is refused.
    if (side.empty() || side.size() > 5) return false;
    // Without this loop std::from_chars would stop at the first other character and take "80a" as
    // 80.
    for (const char c : side) {
      if (c < '0' || c > '9') return false;
    }
    std::from_chars(side.data(), side.data() + side.size(), value);
    return value >= kMinSide && value <= kMaxSide;
  };
  // The numbers are stored before their range is checked, so a refused size may leave width or
  // height changed. The caller gives up on the options in that case.
  return parseSide(text.substr(0, cross), width) && parseSide(text.substr(cross + 1), height);
}

// One end of a range: a typed real, or else a constant expression (`refusal` says why not).
bool ParseRangeEnd(std::string_view text, r6::Real6& value, std::string& refusal) {
  // The plain number is tried first; only a text that is not one, such as 2*pi, goes on to the
  // expression parser, the sole source of `refusal`.
  return r6::ParseTypedReal(text, value) || calc::ParseConstantExpression(text, value, refusal);
}

// "START:END", two typed reals or constant expressions, START below END. `refusal` gets the
// reason when an end is neither.
bool ParseRange(std::string_view text, AxisRange& range, std::string& refusal) {
  // A text without a colon fails with `refusal` untouched, which lets ApplyOption tell a wrong
  // form from an end that cannot be read.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view start = text.substr(0, colon), end = text.substr(colon + 1);
  if (!ParseRangeEnd(start, range.start, refusal)) {
    // The parser's reason becomes part of a longer message kept in the same string; the right-hand
    // side is complete before the assignment replaces it.
    refusal = con::FillMessage(con::MessageText("START '{1}' {2}"), {start, refusal});
    return false;
  }
  if (!ParseRangeEnd(end, range.end, refusal)) {
    refusal = con::FillMessage(con::MessageText("END '{1}' {2}"), {end, refusal});
    return false;
  }
  range.given = true;
  // Equal ends are refused as well. For "5:1" both ends have been read and `given` is already
  // true, so the return value alone tells that the range is unusable.
  return range.start < range.end;
}

// The computing options: -e, --interval, --grid (read as exprcalc reads them, with the larger
// counts of a picture) and --workfile.
bool ApplyComputeOption(const con::GivenOption& given, PlotOptions& options, std::string& error) {
  calc::BatchRequest& compute = options.compute;
  std::optional<calc::Failure> failure;
  if (given.name == "--expression") {
    // Each -e adds a curve, in the order given; how many are allowed depends on --interval or
    // --grid and is left to CheckCompute.
    options.expressions.push_back(given.arguments.front());
  } else if (given.name == "--interval") {
    compute.axisCount = 1;
    // axisCount is set before the words are parsed and a later --interval or --grid overwrites it.
    // That does no harm, as CheckCompute refuses a line that has both.
    failure = calc::ParseAxis(given.name, given.arguments, "", kMaxComputedPoints, compute.xAxis);
  } else if (given.name == "--grid") {
    compute.axisCount = 2;
    const std::span<const std::string> words = given.arguments;
    // Words 0 to 2 are START, END and N of the X axis, words 3 to 5 those of the Y axis. Y is
    // parsed only if X was accepted, so the first fault is the one reported.
    failure = calc::ParseAxis(given.name, words.subspan(0, 3), "X", kMaxComputedGridPoints,
                              compute.xAxis);
    if (!failure) {
      failure = calc::ParseAxis(given.name, words.subspan(3, 3), "Y", kMaxComputedGridPoints,
                                compute.yAxis);
    }
    if (!failure) {
      // The grid's ranges as the axes and the export take them.
      for (const auto& [range, start] :
           {std::pair{&options.x, std::size_t{0}}, std::pair{&options.y, std::size_t{3}}}) {
        // Rebuilds "START:END" from the words ParseAxis has just accepted, which is why the result
        // is ignored. With --grid 0 1 5 -2 2 9 the x range becomes 0:1 and the y range -2:2; the
        // counts 5 and 9 are skipped.
        std::string refusal;
        (void)ParseRange(words[start] + ":" + words[start + 1], *range, refusal);
      }
    }
  } else {
    // Reached for --workfile only, because IsComputeOption lets just four names in and the other
    // three have branches above. A fifth name there needs a branch of its own here.
    compute.writeWorkFile = true;
  }
  if (failure) error = failure->message;
  return !failure;
}

// Chooses the reader of an option in ReadPlotOptions: these names need their whole argument list,
// while ApplyOption gets a single value.
bool IsComputeOption(std::string_view name) {
  return name == "--expression" || name == "--interval" || name == "--grid" || name == "--workfile";
}

// What -e needs and excludes.
bool CheckCompute(const con::CommandLine& line, const PlotOptions& options, std::string& error) {
  // Runs after every option has been read, since -e may stand before or after the options it
  // needs.
  const calc::BatchRequest& compute = options.compute;
  if (options.expressions.empty()) {
    // Without -e the first of these names found on the line is reported, in this order and not in
    // the order typed.
    for (const std::string_view name : {"--interval", "--grid", "--workfile"}) {
      if (!line.Has(name)) continue;
      error = con::FillMessage(con::MessageText("option '{1}' needs -e EXPR"), {name});
      return false;
    }
    return true;
  }
  // Equal answers cover both mistakes at once: neither option given, or both.
  if (line.Has("--interval") == line.Has("--grid")) {
    error = con::MessageText("-e needs one of --interval and --grid");
    return false;
  }
  if (compute.axisCount == 2 && options.expressions.size() > 1) {
    error = con::MessageText("--grid takes one -e EXPR");
    return false;
  }
  // Asks the command line and not range.given, because --grid has set that flag on the same two
  // ranges.
  if (line.Has("--x") || line.Has("--y")) {
    error = con::MessageText("--x and --y go with a grid file: -e with --grid carries its ranges");
    return false;
  }
  if (options.surface && compute.axisCount != 2) {
    error = con::MessageText("--surface goes with --grid");
    return false;
  }
  // The limit holds for each axis separately, not for the product. By the help's 30x30, a grid of
  // 30 by 31 is refused although 31 alone is over. The Y count is looked at only for a grid, as
  // --interval never fills it.
  if (compute.writeWorkFile) {
    const std::uint32_t limit =
        compute.axisCount == 2 ? workfile::kMaxGridPoints : workfile::kMaxIntervalPoints;
    if (options.expressions.size() > 1) {
      error = con::MessageText("--workfile takes one -e EXPR: a work file holds one function");
      return false;
    }
    if (compute.xAxis.count > limit || (compute.axisCount == 2 && compute.yAxis.count > limit)) {
      error = con::FillMessage(
          compute.axisCount == 2
              ? con::MessageText("--workfile takes at most {1} points along each axis, as "
                                 "exprcalc's work files do")
              : con::MessageText(
                    "--workfile takes at most {1} points, as exprcalc's work files do"),
          {std::to_string(limit)});
      return false;
    }
  }
  return true;
}

// Sets the output of an export or --tsv; a second one is a usage error.
bool SetOutput(PlotOptions& options, OutputKind kind, std::string_view path, std::string& error) {
  // okScreen doubles as "no output chosen yet", so the options must come in with that value. Even
  // the same option given twice is refused.
  if (options.output != OutputKind::okScreen) {
    error = con::MessageText("only one of --svg, --png, --pdf and --tsv may be given");
    return false;
  }
  // --tsv takes no argument and arrives with an empty value, hence the exception.
  if (kind != OutputKind::okTsv && path.empty()) {
    error = con::MessageText("the output file's name is empty");
    return false;
  }
  options.output = kind;
  options.outputPath = path;
  return true;
}

// Applies one option and its value; false with `error` set when the value is wrong.
bool ApplyOption(std::string_view name, std::string_view value, PlotOptions& options,
                 std::string& error) {
  if (name == "--svg") return SetOutput(options, OutputKind::okSvg, value, error);
  if (name == "--png") return SetOutput(options, OutputKind::okPng, value, error);
  if (name == "--pdf") return SetOutput(options, OutputKind::okPdf, value, error);
  if (name == "--tsv") return SetOutput(options, OutputKind::okTsv, value, error);
  if (name == "--size") {
    if (ParseSize(value, options.width, options.height)) return true;
    error =
        con::FillMessage(con::MessageText("--size wants WIDTHxHEIGHT, each {1} to {2}, not '{3}'"),
                         {std::to_string(kMinSide), std::to_string(kMaxSide), value});
    return false;
  }
  if (name == "--title") {
    // Only the text itself is judged here. Its length depends on the kind of export, which may
    // follow later on the line, so CheckTitleFits measures it at the end.
    error = TitleFault(value);
    if (!error.empty()) return false;
    options.title = value;
    return true;
  }
  if (name == "--x" || name == "--y") {
    AxisRange& range = name == "--x" ? options.x : options.y;
    std::string refusal;
    if (ParseRange(value, range, refusal)) return true;
    // An empty refusal means that both ends could be read or the colon is missing, so the form is
    // explained, as for "5:1"; otherwise the reason for the bad end follows the option's name.
    error = refusal.empty()
                ? con::FillMessage(con::MessageText("{1} wants START:END, two numbers with START "
                                                    "below END, not '{2}'"),
                                   {name, value})
                : std::string(name) + ": " + refusal;
    return false;
  }
  // What is left are the two flags. Keeping the old value with || stops one of them from clearing
  // the other when both are given.
  options.surface = options.surface || name == "--surface";
  options.forceFormat = options.forceFormat || name == "--force-format";
  return true;
}

// Every kind except SVG and PNG comes out as "PDF", okScreen and okTsv included, so an export must
// be certain before this is asked.
const char* FormatName(OutputKind kind) {
  return kind == OutputKind::okSvg ? "SVG" : kind == OutputKind::okPng ? "PNG" : "PDF";
}

// The title within what the export's driver takes (the name of the output kind for a message).
bool CheckTitleFits(const PlotOptions& options, std::string& error) {
  // Size and limit are both in the unit of the chosen output, so they can be compared directly; a
  // title exactly at the limit still fits.
  const std::size_t room = MeasurePlotText(options.output, options.title);
  const std::size_t limit = PlotTextLimit(options.output);
  if (room <= limit) return true;
  error = con::FillMessage(con::MessageText("--title is too long for {1}: {2} {3}, at most {4}"),
                           {FormatName(options.output), std::to_string(room),
                            PlotTextUnit(options.output), std::to_string(limit)});
  return false;
}

// The text with its ASCII letters in lower case.
std::string LowerCase(std::string_view text) {
  std::string lower(text);
  // Only A to Z are changed, by arithmetic and without the locale, so the bytes of a UTF-8 name
  // stay as they are.
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower;
}

// The format an output file's extension names (".svg", ".png" or ".pdf" in any case), or okScreen
// for any other name.
OutputKind FormatOfExtension(std::string_view path) {
  // The directory part goes first; otherwise the dot in "plots.svg/out" would be taken for the
  // start of an extension.
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // A name that merely starts with a dot, such as ".svg", counts as having no extension. Since the
  // last dot decides, "out.svg.png" is a PNG name.
  if (dot == std::string_view::npos || dot == 0) return OutputKind::okScreen;
  const std::string extension = LowerCase(name.substr(dot + 1));
  if (extension == "svg") return OutputKind::okSvg;
  if (extension == "png") return OutputKind::okPng;
  if (extension == "pdf") return OutputKind::okPdf;
  return OutputKind::okScreen;
}

// An output whose name's extension names another of the three formats is refused, so that
// "--png out.svg" makes no PNG named .svg by mistake; --force-format writes it all the same.
bool CheckExtension(const PlotOptions& options, std::string& error) {
  const OutputKind named = FormatOfExtension(options.outputPath);
  // okScreen means that the name claims none of the three formats, so "out.dat" passes for any
  // export, and so does the empty path of --tsv.
  if (options.forceFormat || named == OutputKind::okScreen || named == options.output) return true;
  const std::string format = FormatName(options.output);
  error = con::FillMessage(
      con::MessageText(
          "--{1} {2}: the extension names {3} (--force-format writes {4} all the same)"),
      {LowerCase(format), options.outputPath, FormatName(named), format});
  return false;
}

// The options that make sense only together with others.
bool CheckCombination(const PlotOptions& options, bool sizeGiven, bool titleGiven,
                      std::string& error) {
  // The flags sizeGiven and titleGiven are needed because the values cannot tell: --size 800x600
  // equals the default named in the help, yet it is still wrong without an export.
  const bool exporting = options.output == OutputKind::okSvg ||
                         options.output == OutputKind::okPng || options.output == OutputKind::okPdf;
  if (!exporting && (sizeGiven || titleGiven || options.surface || options.forceFormat)) {
    error = con::MessageText(
        "--size, --title, --surface and --force-format go with --svg, --png or --pdf");
    return false;
  }
  // The extension is checked first, and && keeps its message from being overwritten by one about
  // the title.
  return CheckExtension(options, error) && CheckTitleFits(options, error);
}

}  // namespace

// The span refers to a table with static storage, so it stays valid for the whole run.
std::span<const con::OptionDefinition> PlotOptionDefinitions() {
  return kOptions;
}

// Reads the options in the order typed, then checks what they need of each other, then the
// operands, whose meaning depends on -e. The first fault ends the work with `error` set and leaves
// `options` partly filled, so they are of use only after true.
bool ReadPlotOptions(const con::CommandLine& line, PlotOptions& options, std::string& error) {
  bool sizeGiven = false, titleGiven = false;
  options.compute.writeWorkFile = false;  // only with --workfile
  for (const con::GivenOption& given : line.options) {
    if (IsComputeOption(given.name)) {
      if (!ApplyComputeOption(given, options, error)) return false;
      continue;
    }
    // Flags have no arguments, and front() of an empty vector is undefined. The view points into
    // `line`, which outlives the loop.
    const std::string_view value =
        given.arguments.empty() ? std::string_view() : std::string_view(given.arguments.front());
    if (!ApplyOption(given.name, value, options, error)) return false;
    sizeGiven = sizeGiven || given.name == "--size";
    titleGiven = titleGiven || given.name == "--title";
  }
  if (!CheckCompute(line, options, error)) return false;
  // With -e the operands are NAME=VALUE parameters, any number of them; without it they can only
  // be the one FILE.
  if (!options.expressions.empty()) {
    if (auto failure = calc::ParseAssignments(line.operands, options.compute.assignments)) {
      error = failure->message;
      return false;
    }
    return CheckCombination(options, sizeGiven, titleGiven, error);
  }
  if (line.operands.size() > 1) {
    error = con::MessageText("only one FILE may be given");
    return false;
  }
  // With no operand options.file keeps the value it came in with, and an empty name is refused
  // rather than treated as no name.
  if (!line.operands.empty()) {
    if (line.operands.front().empty()) {
      error = con::MessageText("the file's name is empty");
      return false;
    }
    options.file = line.operands.front();
  }
  return CheckCombination(options, sizeGiven, titleGiven, error);
}

namespace {

// Repeats the names and placeholders of kOptions by hand; a changed row there has to be changed
// here too.
constexpr const char* kPlotUsage = con::MessageKey(
    "Usage: exprplot [--lang hu|en] [FILE]\n"
    "       exprplot --svg OUT.svg | --png OUT.png | --pdf OUT.pdf [--size WIDTHxHEIGHT]\n"
    "                [--title TEXT] [--x START:END] [--y START:END] [--surface]\n"
    "                [--force-format] [FILE]\n"
    "       exprplot --tsv [--x START:END] [--y START:END] [FILE]\n"
    "       exprplot -e EXPR [-e EXPR ...] [NAME=VALUE ...] --interval START END N\n"
    "                [--workfile] [--svg OUT.svg | --png OUT.png | --pdf OUT.pdf | --tsv] ...\n"
    "       exprplot -e EXPR [NAME=VALUE ...] --grid XSTART XEND NX YSTART YEND NY\n"
    "                [--surface] [--workfile] [--svg OUT.svg | --png OUT.png | --pdf OUT.pdf |\n"
    "                --tsv] ...\n"
    "       exprplot --help | --version\n");

// The limits and the default size are typed into the text, not taken from the constants, so both
// must change together. The screen formulas work out like this: on 80x24 a grid of 34 by 30 points
// just fits in colour, with 2*34+11 = 79 columns and 30/2+9 = 24 rows.
constexpr const char* kPlotHelp = con::MessageKey(
    "Plots a work file of exprcalc: munka1.tmp (a function tabulated over an interval) or\n"
    "munka2.tmp (a function over a grid). Without FILE it reads whichever of the two in the\n"
    "current directory was written last. With no output option the plot is shown on the text\n"
    "screen (80x24 is enough); headless when the input is not a terminal.\n"
    "With -e it computes the plot itself, with exprcalc's checks and arithmetic: one curve per\n"
    "expression over the interval, or the map of one expression over the grid. A point whose\n"
    "evaluation faults is left out (a gap), with one line per kind of fault on standard error.\n"
    "Every number of the command line (bounds, NAME=VALUE, --x, --y) may be a constant\n"
    "expression such as 2*pi or -pi/2 (no X, Y, parameter or RANDOM in it).\n"
    "\n"
    "  --svg OUT, --png OUT, --pdf OUT\n"
    "                   write the plot to OUT instead of showing it (no screen)\n"
    "  --size WxH       size of the export: pixels for PNG, points for SVG and PDF\n"
    "                   (default 800x600)\n"
    "  --title TEXT     title of the export (UTF-8; default the file's base name, or\n"
    "                   the expressions)\n"
    "  --x START:END    grid only: the x range the grid spans (default: point numbers)\n"
    "  --y START:END    grid only: the y range the grid spans\n"
    "  --surface        grid only: a 3D surface instead of the shaded map with a colour bar\n"
    "  --force-format   write the export even when OUT's extension names another format\n"
    "                   (without it, --png out.svg is a usage error)\n"
    "  --tsv            print the data as tab-separated text: x, f(x) or x, y, z per line,\n"
    "                   each value in the 17-character form of the work file\n"
    "  -e, --expression EXPR\n"
    "                   compute EXPR instead of reading a work file (repeatable with\n"
    "                   --interval: one curve each); NAME=VALUE words give the parameters\n"
    "  --interval START END N\n"
    "                   the interval of -e: N points (2 to 100000) from START to END\n"
    "  --grid XSTART XEND NX YSTART YEND NY\n"
    "                   the grid of -e: NX by NY points (2 to 300 each); the screen shows\n"
    "                   it when it has 2 columns a point (2*NX+11) and, in colour, NY/2+9 rows\n"
    "  --workfile       with -e: also write munka1.tmp or munka2.tmp as exprcalc does\n"
    "                   (at most 800 points or 30x30; none when a point faults)\n"
    "  --lang hu|en     the language of the screen and the messages (without it: a Hungarian\n"
    "                   screen, messages in the locale's language); the data, the axes'\n"
    "                   labels and the exports read the same in every language\n"
    "  --               end of the options: a later word is the FILE even if it starts with -\n"
    "  -h, --help       print this text and exit\n"
    "  --version        print the name and version and exit\n"
    "\n"
    "Keys of the screen:\n"
    "  Left, Right      the previous or next point (grid: column)\n"
    "  Up, Down         grid: the row above or below\n"
    "  Home, End        the first or last point (grid: column)\n"
    "  PgUp, PgDn       a tenth of the points back or on; grid: the top or bottom row, or,\n"
    "                   without colours, the rows a page up or down\n"
    "  + and -          curve only: halve or double the x range around the cursor (the y\n"
    "                   range refits); the map shows every grid point already\n"
    "  0                curve only: show all the points again\n"
    "  Tab              several curves: the readout reads the next one (each curve has a\n"
    "                   mark, 1 to 9 and then A to Z, in the legend and beside the cursor)\n"
    "  Esc, q           end\n"
    "The grid's map has seven colour levels, or five shades (blank, light to full) when the\n"
    "terminal shows no colours or NO_COLOR is set.\n"
    "\n"
    "Exit status: 0 done; 1 a file that cannot be read or written; 2 a failed write to\n"
    "standard output; 3 a refused expression; 4 no point of any expression has a value;\n"
    "64 a usage error; 255 Ctrl-C or the end of the input.\n"
    "\n"
    "Glossary of the Hungarian screen (--lang en shows it in English):\n"
    "  Függvényábrázolás   plotting a function\n"
    "  Nyilak: mozgás      arrows: move\n"
    "  nagyítás            zoom\n"
    "  teljes kép          the whole picture\n"
    "  Esc: vége           Esc: end\n"
    "  pont                point (its number)\n"
    "  Tab: görbe          Tab: curve (the one the readout reads)\n"
    "  nincs értelmezve    not defined (a point without a value)\n");

}  // namespace

// Stands outside the unnamed namespace, unlike the two texts, which other files can reach only
// through this object.
const con::ProgramText kPlotProgramText{kProgramName, kPlotUsage, kPlotHelp};

}  // namespace plot
