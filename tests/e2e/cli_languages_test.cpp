// The messages' language: under a Hungarian locale every standard-error line and the help are
// Hungarian, under any other English; --lang chooses either whatever the locale says. What goes
// to standard output as data (values, points) and the work files keep their bytes in each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/headless.h"

namespace {

// Runs the calculator binary under several locales, with and without --lang, and checks which
// language its messages and help come in. The rows of kRuns drive the first three tests; the first
// of these crosses them with kMessages, so that each message is tried under each setting. Args
// puts the language's options before the run's own, and Name labels a failure with the setting.
// The last two tests use no kRuns row: one pins the -p listing, the other refuses a language that
// is neither hu nor en.
struct Language {
  const char* locale;
  std::vector<std::string> lang;  // --lang and its value, or nothing
  // Written by hand, not worked out from the two fields above: hu_HU.UTF-8 with --lang en is
  // false.
  bool hungarian;
};

// The first three rows let the locale decide, the last three pass --lang. The first row is also
// the baseline of the values test, which finds it by its address.
const Language kRuns[] = {
    {"hu_HU.UTF-8", {}, true},           {"C.UTF-8", {}, false},
    {"en_US.UTF-8", {}, false},          {"en_US.UTF-8", {"--lang", "hu"}, true},
    {"C.UTF-8", {"--lang", "hu"}, true}, {"hu_HU.UTF-8", {"--lang", "en"}, false},
};

// A run and the standard error it gives in each language.
struct Message {
  const char* name;
  std::vector<std::string> args;
  // 64 for a usage error, 3 for a refused expression, 4 for a fault in evaluation.
  int exitCode;
  // The whole of standard error with its line ends, compared byte for byte, so spelling and
  // accents must match the program's.
  std::string hungarian;
  std::string english;
};

const Message kMessages[] = {
    {"a usage error",
     {"-e", "a"},
     64,
     "exprcalc: a(z) A paraméternek érték kell (A=VALUE)\nBővebben: 'exprcalc --help'.\n",
     "exprcalc: the parameter A needs a value (A=VALUE)\nTry 'exprcalc --help' for more.\n"},
    {"an unknown option",
     {"--bogus"},
     64,
     "exprcalc: ismeretlen opció: '--bogus'\nBővebben: 'exprcalc --help'.\n",
     "exprcalc: unknown option '--bogus'\nTry 'exprcalc --help' for more.\n"},
    {"a refused expression",
     {"-e", "1+"},
     3,
     "exprcalc: 1+: Operátorra nem végzôdhet egy kifejezés! (13)\n",
     "exprcalc: 1+: No expression may end in an operator! (13)\n"},
    {"a name that is no function",
     {"-e", "tan(x)"},
     3,
     "exprcalc: tan(x): Rossz helyen van a nyitó zarojel! (9)\n"
     "exprcalc: tan nem függvény; a függvények: ABS ARCTAN COS EXP FRAC INT LN ROUND SQR SQRT SIN "
     "TRUNC\n",
     "exprcalc: tan(x): An opening parenthesis misplaced! (9)\n"
     "exprcalc: tan is no function; the functions are ABS ARCTAN COS EXP FRAC INT LN ROUND SQR "
     "SQRT SIN TRUNC\n"},
    {"a misspelt function",
     {"-e", "sinn(x)"},
     3,
     "exprcalc: sinn(x): Rossz helyen van a nyitó zarojel! (9)\n"
     "exprcalc: sinn nem függvény; a függvények: ABS ARCTAN COS EXP FRAC INT LN ROUND SQR SQRT "
     "SIN TRUNC\n",
     "exprcalc: sinn(x): An opening parenthesis misplaced! (9)\n"
     "exprcalc: sinn is no function; the functions are ABS ARCTAN COS EXP FRAC INT LN ROUND SQR "
     "SQRT SIN TRUNC\n"},
    {"a number with an exponent",
     {"-e", "1e3"},
     3,
     "exprcalc: 1e3: Rossz helyen áll a paraméter! (8)\n"
     "exprcalc: a kifejezésben a szám nem kaphat kitevőt: 1e3 helyett írja így: 1000 vagy 10^3\n",
     "exprcalc: 1e3: A parameter out of place! (8)\n"
     "exprcalc: an expression takes no exponent: write 1e3 as 1000 or 10^3\n"},
    {"an evaluation fault",
     {"-e", "1/0"},
     4,
     "exprcalc: 1/0: Nullával való osztás!\n",
     "exprcalc: 1/0: Division by zero!\n"},
    {"a fault at a point",
     {"-e", "ln(x)", "--interval", "-1", "1", "3", "--no-workfile"},
     4,
     "exprcalc: ln(x): a(z) x = -1.0000000000E+00 pontban: Nem pozitív szám logaritmusa!\n",
     "exprcalc: ln(x): at x = -1.0000000000E+00: Log of a number not positive!\n"},
};

// The language's options come first: {--lang, hu} and {-e, 1+} give --lang hu -e 1+. A row without
// options passes the arguments on unchanged.
std::vector<std::string> Args(const Language& language, const std::vector<std::string>& args) {
  std::vector<std::string> all = language.lang;
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

std::string Name(const Language& language) {
  std::string name = language.locale;
  for (const std::string& word : language.lang) name += " " + word;
  return name;
}

TEST(CalculatorLanguages, EachRunSpeaksOneLanguageOnStandardError) {
  for (const Language& language : kRuns) {
    SCOPED_TRACE(Name(language));
    for (const Message& message : kMessages) {
      SCOPED_TRACE(message.name);
      e2e::TempDir dir;
      // LC_ALL outranks LANG and the other LC_ variables, so the caller's own settings of those
      // cannot decide the language.
      const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, "", Args(language, message.args),
                                                    dir.path(), {{"LC_ALL", language.locale}});
      EXPECT_EQ(run.exitCode, message.exitCode);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, language.hungarian ? message.hungarian : message.english);
    }
  }
}

TEST(CalculatorLanguages, TheHelpSpeaksTheMessagesLanguage) {
  for (const Language& language : kRuns) {
    SCOPED_TRACE(Name(language));
    e2e::TempDir dir;
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, "", Args(language, {"--help"}),
                                                  dir.path(), {{"LC_ALL", language.locale}});
    EXPECT_EQ(run.exitCode, 0);
    // Just the first line is held to an exact text; the rest of the help may change as long as the
    // two searches below still succeed.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), language.hungarian
                                                         ? "Használat: exprcalc [--lang hu|en]"
                                                         : "Usage: exprcalc [--lang hu|en]");
    // Both texts list --lang and point the glossary to it.
    EXPECT_NE(run.out.find("\n  --lang hu|en "), std::string::npos);
    EXPECT_NE(run.out.find("--lang en"), std::string::npos);
  }
}

// Values, points and the work file are data: the same bytes in every language.
TEST(CalculatorLanguages, ValuesPointsAndWorkFilesAreTheSameInEveryLanguage) {
  // One run for each kind of output: a value, a listing with its value, five points on an
  // interval, and a grid of 2 by 3.
  const std::vector<std::vector<std::string>> runs = {
      {"-e", "2+3"},
      {"-p", "-e", "a*x", "A=0.0001", "X=1"},
      {"-e", "sin(x)*a", "A=2", "--interval", "0", "1", "5"},
      {"-e", "x*y", "--grid", "0", "1", "2", "0", "1", "3"},
  };
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args[1] + " " + args.back());
    std::string out, files;
    for (const Language& language : kRuns) {
      SCOPED_TRACE(Name(language));
      e2e::TempDir dir;
      const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, "", Args(language, args),
                                                    dir.path(), {{"LC_ALL", language.locale}});
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.err, "");
      // An interval writes munka1.tmp and a grid munka2.tmp; joining the two lets one comparison
      // cover either.
      const std::string written = dir.Read("munka1.tmp") + dir.Read("munka2.tmp");
      // The first run sets what the later ones must equal. The address test works because the loop
      // binds by reference; a copied Language would never match.
      if (&language == &kRuns[0]) {
        out = run.out;
        files = written;
      }
      EXPECT_EQ(run.out, out);
      EXPECT_EQ(written, files);
    }
  }
}

// -p shows a parameter whose listing form hides its value with that value in full; a value the
// listing form gives back stays as it was.
TEST(CalculatorLanguages, PolishListingShowsTheFullValueWhereTheListingHidesIt) {
  struct Row {
    std::vector<std::string> args;
    std::string out;
  };
  // Two decimals turn 0.0001 into 0.00, so the full value follows in brackets; 1.5 reads back from
  // 1.50 unchanged and gets none.
  const Row rows[] = {
      {{"-p", "-e", "a*x", "A=0.0001", "X=1"},
       "A * X\n 0.00 [1.0000000000E-04] X *\n 1.0000000000E-04\n"},
      {{"-p", "-e", "a+1", "A=-0.0001"},
       "A +  1.00\n-0.00 [-1.0000000000E-04]  1.00 +\n 9.9990000000E-01\n"},
      {{"-p", "-e", "a*0.25", "A=1.5"}, "A *  0.25\n 1.50  0.25 *\n 3.7500000000E-01\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args[2]);
    e2e::TempDir dir;
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, "", row.args, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, row.out);
  }
}

TEST(CalculatorLanguages, AnotherLanguageIsAUsageError) {
  e2e::TempDir dir;
  // With de refused, the locale still picks the language of the refusal, hence the Hungarian text.
  const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, "", {"--lang", "de", "-e", "1"},
                                                dir.path(), {{"LC_ALL", "hu_HU.UTF-8"}});
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_EQ(run.err,
            "exprcalc: a --lang értéke hu vagy en lehet, nem 'de'\n"
            "Bővebben: 'exprcalc --help'.\n");
}

}  // namespace
