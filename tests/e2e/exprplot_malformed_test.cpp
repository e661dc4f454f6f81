// exprplot reads exactly what exprcalc writes: each malformed work file is refused, on the screen
// as in --tsv and the exports, with one line naming the file, the line and what was expected
// (exit status 1), in either language, quoting at most 40 characters of the line; what exprcalc
// writes, an abscissa standing still included, is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness/headless.h"

namespace {

// Feeds exprplot work files with one defect each and expects the exact refusal, then feeds it
// files made by exprcalc and expects them to be read. Lines builds the bytes, ending every line in
// CR LF unless told otherwise, so a defect in the line ends can be made as easily as one in the
// numbers. Each defect is tried in two languages and three ways of output, since the refusal must
// not depend on either.
std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + end;
  return bytes;
}

// The 17 characters are a blank or minus sign, one digit, the point, ten decimals, E, the
// exponent's sign and its two digits.
const std::string kZero = " 0.0000000000E+00";
const std::string kOne = " 1.0000000000E+00";
const std::string kTwo = " 2.0000000000E+00";
const std::string kThree = " 3.0000000000E+00";

TEST(ExprplotMalformed, EachMalformedFileIsRefusedWithItsLineAndWhatWasExpected) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string hungarian;  // after "exprplot: f.tmp, "
    std::string english;
  };
  const Case cases[] = {
      {"a 3 x 2 grid with 5 values", Lines({"3", "2", kTwo, kOne, kThree, kOne, kTwo}),
       "8. sor: túl kevés sor: a fájl a 7. sor után véget ér, a számai szerint 8 soros",
       "line 8: too few lines: the file ends after line 7, its counts call for 8 lines"},
      {"x falling", Lines({"3", kTwo, kZero, kOne, kOne, kThree, kTwo}),
       "4. sor: az x kisebb az előzőnél (» 2.0000000000E+00« után » 1.0000000000E+00«); az x-ek "
       "nem csökkenhetnek",
       "line 4: x falls below the x before it (' 1.0000000000E+00' after ' 2.0000000000E+00'); "
       "the x values may not fall"},
      {"LF-only line ends", Lines({"2", kZero, kOne, kOne, kTwo}, "\n"),
       "1. sor: a sor LF-fel végződik, CR LF kell: »2«",
       "line 1: the line ends in LF, CR LF needed: '2'"},
      {"short numbers", Lines({"2", "0.5", "1", "1", "2"}),
       "2. sor: »0.5« sem 2 és 30 közötti pontszám (munka2.tmp: az Y menti pontok száma), sem 17 "
       "karakteres alakú szám (munka1.tmp: az első x, pl. » 1.2345000000E+03«)",
       "line 2: '0.5' is neither a count of points from 2 to 30 (munka2.tmp: the points along Y) "
       "nor a number in the 17-character form (munka1.tmp: the first x, e.g. ' 1.2345000000E+03')"},
      {"a short number after the first", Lines({"2", kZero, " 1.5", kOne, kTwo}),
       "3. sor: nem 17 karakteres alakú szám: » 1.5«; így kell: » 1.5000000000E+00«",
       "line 3: not a number in the 17-character form: ' 1.5'; it is written ' 1.5000000000E+00'"},
      {"a value not as exprcalc writes it", Lines({"2", kZero, " 0.1000000000E+01", kOne, kTwo}),
       "3. sor: a szám nem így íródik: » 0.1000000000E+01«; az exprcalc így írja: » "
       "1.0000000000E+00«",
       "line 3: the number is not written so: ' 0.1000000000E+01'; exprcalc writes it "
       "' 1.0000000000E+00'"},
      {"a count with a sign", Lines({"+2", kZero, kOne, kOne, kTwo}),
       "1. sor: nem egész szám: »+2« (csak számjegyek kellenek, előjel, szóköz és kezdő nulla "
       "nélkül)",
       "line 1: not a whole number: '+2' (digits only, without a sign, blanks or a leading zero)"},
      {"a count line of a million digits", std::string(1000000, '7') + "\r\n",
       "1. sor: a pontok száma »" + std::string(40, '7') + "...«, de 2 és 800 között kell lennie",
       "line 1: the number of points is '" + std::string(40, '7') +
           "...', but must be from 2 to 800"},
      {"no line end at the end", Lines({"2", kZero, kOne, kOne}) + kTwo,
       "5. sor: a sor végén nincs sorvég (CR LF kell): » 2.0000000000E+00«",
       "line 5: the line has no line end (CR LF needed): ' 2.0000000000E+00'"},
      {"a line more", Lines({"2", kZero, kOne, kOne, kTwo, kTwo}),
       "6. sor: túl sok sor: a számai szerint a fájl 5 soros",
       "line 6: too many lines: its counts call for 5 lines"},
  };
  e2e::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case overwrites the same file, so the expected messages can all start with the same
    // name.
    dir.Write("f.tmp", c.bytes);
    // The pairs hold pointers to the case's own strings, which outlive the loop.
    for (const auto& [language, message] : {std::pair{"hu", &c.hungarian}, {"en", &c.english}}) {
      // Taken by value because the list's elements are constant and the language option is
      // inserted into each below.
      for (std::vector<std::string> args :
           {std::vector<std::string>{"f.tmp"}, std::vector<std::string>{"--tsv", "f.tmp"},
            std::vector<std::string>{"--svg", "ki.svg", "f.tmp"}}) {
        // Has to come before the insertion: the first argument still tells the three ways apart
        // here, whereas afterwards it is --lang in each.
        SCOPED_TRACE(args.front() + " in " + language);
        args.insert(args.begin(), {"--lang", language});
        const e2e::HeadlessRun run = e2e::RunHeadless(EXPRPLOT_BIN, "\x1B", args, dir.path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        // Compared whole, so anything printed before or after the one line fails as well.
        EXPECT_EQ(run.err, "exprplot: f.tmp, " + *message + "\n");
        EXPECT_FALSE(dir.Exists("ki.svg"));
      }
    }
  }
}

TEST(ExprplotMalformed, WhatExprcalcWritesIsRead) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* file;
  };
  // A step too small for the number type: all 800 abscissas stay at 10^6. A narrow interval:
  // many abscissas alike in their 11 digits. Grids of the smallest and the largest counts.
  const Case cases[] = {
      {"abscissas standing still",
       {"-e", "x", "--interval", "1000000", "1000000.0001", "800"},
       "munka1.tmp"},
      {"a narrow interval",
       {"-e", "x*x", "--interval", "1000000", "1000000.001", "800"},
       "munka1.tmp"},
      {"a wide interval", {"-e", "1/x", "--interval", "-1E30", "1E-30", "800"}, "munka1.tmp"},
      {"a 2 x 2 grid", {"-e", "x-y", "--grid", "-1", "1", "2", "0", "1", "2"}, "munka2.tmp"},
      {"a 30 x 30 grid",
       {"-e", "exp(80)*x*y", "--grid", "0", "1", "30", "0", "1", "30"},
       "munka2.tmp"},
  };
  e2e::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The arguments replace the dialogue, so no keys are sent.
    const e2e::HeadlessRun calc = e2e::RunHeadless(EXPRCALC_BIN, "", c.args, dir.path());
    ASSERT_EQ(calc.exitCode, 0) << calc.err;
    // The file is named because the cases share the directory, where both work files come to lie
    // side by side.
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRPLOT_BIN, "", {"--tsv", c.file}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string file = dir.Read(c.file);
    // The table has one line for each point. For an interval that is the count on the file's first
    // line, 800 here; for a grid it is the file's lines less the two counts, so 2 x 2 gives 6 - 2
    // = 4 and 30 x 30 gives 902 - 2 = 900.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'),
              c.file == std::string("munka1.tmp") ? std::stol(file.substr(0, file.find('\r')))
                                                  : std::count(file.begin(), file.end(), '\n') - 2);
  }
}

}  // namespace
