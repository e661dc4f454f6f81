// The plotter's command line: options and their values, and the usage errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exprplot/command_line.h"
#include "exprplot/plot_text.h"
#include "system/command_line.h"
#include "system/messages.h"
#include "tests/support/english_messages.h"

namespace {

// The messages read here are English, whatever the locale.
[[maybe_unused]] const bool kEnglish = testsupport::PinEnglishMessages();

// Feeds word lists through the two stages of reading a command line and checks the resulting
// options or the exact error text. ScanCommandLine first splits the words into options, values and
// file names by the plotter's definitions; ReadPlotOptions then interprets the values and checks
// that they go together. Parse runs both in that order and returns success, options and error in
// one object. The last test calls TitleFault directly, without a command line. Messages are pinned
// to English beforehand, because whole sentences are compared.
struct Parsed {
  bool ok = false;
  plot::PlotOptions options;
  std::string error;
};

// The words scanned by the console's scanner, then read as the plotter's options. Only words the
// scanner takes (no unknown options, no --help) are given here.
Parsed Parse(std::vector<std::string> args) {
  // The program's name takes the place of argv[0]. It must go in before the pointers are
  // collected, because inserting may move the strings they point to.
  args.insert(args.begin(), "exprplot");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  // The closing null pointer follows the convention for argv and is not counted in the size passed
  // below.
  argv.push_back(nullptr);
  con::CommandLine line;
  Parsed parsed;
  const auto code = con::ScanCommandLine(plot::kPlotProgramText, plot::PlotOptionDefinitions(),
                                         static_cast<int>(args.size()), argv.data(), line);
  // ASSERT_FALSE cannot be used here, because it returns without a value and this function returns
  // Parsed.
  EXPECT_FALSE(code.has_value()) << "the scanner refused the words";
  parsed.ok = plot::ReadPlotOptions(line, parsed.options, parsed.error);
  return parsed;
}

// The value may follow "=" or be the next word, and "-1:2.5" is taken as the value of --x despite
// its dash. The file name may stand before the options.
TEST(PlotCommandLine, TakesOptionsInAnyOrderWithEitherValueForm) {
  const Parsed line = Parse({"adat.tmp", "--png=ki.png", "--size", "640x480", "--title", "Ábra #1",
                             "--x", "-1:2.5", "--y=0:1E+01", "--surface"});
  ASSERT_TRUE(line.ok) << line.error;
  const plot::PlotOptions& options = line.options;
  EXPECT_EQ(options.output, plot::OutputKind::okPng);
  EXPECT_EQ(options.outputPath, "ki.png");
  EXPECT_EQ(options.width, 640);
  EXPECT_EQ(options.height, 480);
  EXPECT_EQ(options.title, "Ábra #1");
  // The expected limits are exact in binary, so they can be compared without a tolerance; "1E+01"
  // is read as 10.
  EXPECT_EQ(r6::ToDouble(options.x.start), -1);
  EXPECT_EQ(r6::ToDouble(options.x.end), 2.5);
  EXPECT_EQ(r6::ToDouble(options.y.end), 10);
  EXPECT_TRUE(options.surface);
  EXPECT_EQ(options.file, "adat.tmp");
}

// With no words the reading succeeds and leaves the file name empty, so whoever uses the options
// has to treat an empty name as no choice made.
TEST(PlotCommandLine, DefaultsToTheScreenAndTheNewerWorkFile) {
  const Parsed line = Parse({});
  EXPECT_TRUE(line.ok);
  EXPECT_EQ(line.options.output, plot::OutputKind::okScreen);
  EXPECT_EQ(line.options.file, "");
  EXPECT_EQ(line.options.width, 800);
  EXPECT_EQ(line.options.height, 600);
}

// Without the "--" the word "-x" would be scanned as an option; after it, the word is a file name.
TEST(PlotCommandLine, DoubleDashEndsTheOptions) {
  const Parsed line = Parse({"--tsv", "--", "-x"});
  ASSERT_TRUE(line.ok) << line.error;
  EXPECT_EQ(line.options.output, plot::OutputKind::okTsv);
  EXPECT_EQ(line.options.file, "-x");
}

// The first group covers values: a width of 8 is below the minimum of 16, and 1:1 fails because
// START must lie strictly below END. Limits may be constant expressions, so "a" is refused for
// naming a parameter and "1+" with the calculator's own message. The next group covers
// combinations, such as a size without an image export. In the last group the extension is taken
// from the final part of the path, ignoring case: "dir.png/ki.PDF" names PDF.
TEST(PlotCommandLine, RefusesWrongOptionsAndValues) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--svg", ""}, "the output file's name is empty"},
      {{"--svg", "a.svg", "--png", "b.png"},
       "only one of --svg, --png, --pdf and --tsv may be given"},
      {{"--svg", "a.svg", "--size", "800"},
       "--size wants WIDTHxHEIGHT, each 16 to 10000, not '800'"},
      {{"--svg", "a.svg", "--size", "8x600"},
       "--size wants WIDTHxHEIGHT, each 16 to 10000, not '8x600'"},
      {{"--svg", "a.svg", "--size", "800x-600"},
       "--size wants WIDTHxHEIGHT, each 16 to 10000, not '800x-600'"},
      {{"--svg", "a.svg", "--title", "bad \xC3"},
       "--title is not valid UTF-8: a truncated character at byte 5"},
      {{"--x", "1:1"}, "--x wants START:END, two numbers with START below END, not '1:1'"},
      {{"--y", "a:b"}, "--y: START 'a' is not constant: it names the parameter A"},
      {{"--y", "1:1+"},
       "--y: END '1+' is neither a number nor an expression the calculator takes: "
       "No expression may end in an operator! (13)"},
      {{"--x", "5"}, "--x wants START:END, two numbers with START below END, not '5'"},
      {{"a", "b"}, "only one FILE may be given"},
      {{"--size", "100x100"},
       "--size, --title, --surface and --force-format go with --svg, --png or --pdf"},
      {{"--surface"},
       "--size, --title, --surface and --force-format go with --svg, --png or --pdf"},
      {{"--tsv", "--force-format"},
       "--size, --title, --surface and --force-format go with --svg, --png or --pdf"},
      {{"--png", "ki.svg"},
       "--png ki.svg: the extension names SVG (--force-format writes PNG all the same)"},
      {{"--svg", "dir.png/ki.PDF"},
       "--svg dir.png/ki.PDF: the extension names PDF (--force-format writes SVG all the same)"},
      {{"--pdf", "ki.Png"},
       "--pdf ki.Png: the extension names PNG (--force-format writes PDF all the same)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const Parsed line = Parse(c.args);
    EXPECT_FALSE(line.ok);
    EXPECT_EQ(line.error, c.error);
  }
}

// A name is refused only when its extension names a different known format. No extension ("ki")
// and an unknown one ("ki.out") pass, and ".svg" passes with --png because a name that merely
// starts with a dot has no extension.
TEST(PlotCommandLine, AnOutputNameOfAnotherFormatIsTakenOnlyWithForceFormat) {
  const std::vector<std::vector<std::string>> accepted = {
      {"--png", "ki.png"},   {"--png", "ki.PNG"},
      {"--svg", "ki"},       {"--pdf", "ki.out"},
      {"--svg", "svg.d/ki"}, {"--png", ".svg"},
      {"--pdf", "ki.pdf."},  {"--png", "ki.svg", "--force-format"},
  };
  for (const std::vector<std::string>& args : accepted) {
    SCOPED_TRACE(args[1]);
    const Parsed line = Parse(args);
    EXPECT_TRUE(line.ok) << line.error;
  }
  // The flag comes first here, so it must work before the option it concerns. The option decides
  // the format, and the name is kept unchanged.
  const Parsed forced = Parse({"--force-format", "--svg", "ki.pdf"});
  ASSERT_TRUE(forced.ok) << forced.error;
  EXPECT_EQ(forced.options.output, plot::OutputKind::okSvg);
  EXPECT_EQ(forced.options.outputPath, "ki.pdf");
}

// "-ki.svg" after --svg is a value although it begins with a dash.
TEST(PlotCommandLine, ReadsEveryOptionOfAnExport) {
  const Parsed line =
      Parse({"--svg", "-ki.svg", "--title", "t", "--x", "-2:2", "--surface", "--size", "100x50"});
  ASSERT_TRUE(line.ok) << line.error;
  EXPECT_EQ(line.options.output, plot::OutputKind::okSvg);
  EXPECT_EQ(line.options.outputPath, "-ki.svg");
  EXPECT_EQ(line.options.title, "t");
  EXPECT_EQ(line.options.width, 100);
  EXPECT_EQ(line.options.height, 50);
  EXPECT_TRUE(line.options.x.given);
  EXPECT_EQ(r6::ToDouble(line.options.x.start), -2);
  EXPECT_EQ(r6::ToDouble(line.options.x.end), 2);
  // The given flag tells a range that was left out from one that was typed, without relying on its
  // limits.
  EXPECT_FALSE(line.options.y.given);
  EXPECT_TRUE(line.options.surface);
  EXPECT_FALSE(line.options.forceFormat);
}

// A title may hold any character but a control one; invalid UTF-8 is told in the decoder's words.
TEST(PlotCommandLine, TellsWhyATitleCannotBeTaken) {
  struct Case {
    std::string text;
    std::string fault;
  };
  const Case cases[] = {
      {"plain", ""},
      {"árvíztűrő ŐŰ €", ""},
      {"📈", ""},
      {"tab\there", "--title has a control character"},
      {"\x7F", "--title has a control character"},
      {"\xC2\x85", "--title has a control character"},  // C1 control
      {"bad \xC3", "--title is not valid UTF-8: a truncated character at byte 5"},
      {"\xC0\xAF", "--title is not valid UTF-8: an overlong form at byte 1"},
      {"\xED\xA0\x80", "--title is not valid UTF-8: a surrogate at byte 1"},
      {"\xF4\x90\x80\x80", "--title is not valid UTF-8: a code point above U+10FFFF at byte 1"},
      {"a\x80", "--title is not valid UTF-8: a byte that starts no character at byte 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(plot::TitleFault(c.text), c.fault);
  }
}

}  // namespace
