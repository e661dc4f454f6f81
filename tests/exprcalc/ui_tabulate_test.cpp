// The one-variable tabulation and the two-variable grid: their dialogues, screen lines and the
// exact bytes of the work files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "exprcalc/frame.h"
#include "exprcalc/tabulate.h"
#include "tests/exprcalc/ui_support.h"

namespace calc {
namespace {

using testsupport::DirectoryNames;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;
using uitest::FormulaOf;
using uitest::InnerRow;

// A file's lines; every line must end with CR LF and hold no other line-end byte.
std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    // Searching for the pair CR LF leaves a lone CR or LF inside the piece, and the check below
    // catches it: "a\rb\r\n" gives the piece "a\rb", which fails.
    const std::size_t end = bytes.find("\r\n", start);
    // Without a line end there is no place to go on from, so the loop stops and returns the lines
    // found so far.
    if (end == std::string::npos) {
      ADD_FAILURE() << "the last line has no CR LF";
      break;
    }
    const std::string line = bytes.substr(start, end - start);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

// Rounds the double to a Real6 before formatting it, so an expected value carries the same
// rounding as a calculated one. The width 17 is the length of a file line such as "
// 1.0000000000E+00", where the first place is for the sign.
std::string Sci(double value) {
  return r6::FormatScientific(r6::FromDouble(value).value, 17);
}

class Tabulate : public uitest::InTempDir {
 protected:
  // Starts a console with `keys`, draws the frame and tabulates `text`.
  static void RunInterval(std::string_view text, std::string_view keys) {
    // Each run starts the console anew, so rows are counted from a fresh screen even when a test
    // runs several tabulations. The files are not reset: a run finds what the one before it left.
    con::StartInProcess(con::CodePage::cp437, keys);
    DrawFrame(FrameTitle::Text());
    TabulateInterval(FormulaOf(text));
  }
  static void RunGrid(std::string_view text, std::string_view keys) {
    con::StartInProcess(con::CodePage::cp437, keys);
    DrawFrame(FrameTitle::Text());
    TabulateGrid(FormulaOf(text));
  }
};

// The step is (1 - 0) / (5 - 1) = 0.25. The screen shows x with two decimals, while the file holds
// x and y in the full form.
TEST_F(Tabulate, FivePointsOfXSquaredGiveTheDialogueTheLinesAndTheFile) {
  RunInterval("X*X", "0\r1\r5\r");
  const std::vector<std::string> rows = {
      "Kérem adja meg az ábrázolandó intervallum kezdetét és végét!",
      "    Kezdet :0",
      "    Vég    :1",
      "Hány db pontban számoljunk fv.értéket?   psz(1< <=800!):=5",
      "f( 0.00)=  0.0000000000E+00",
      "f( 0.25)=  6.2500000000E-02",
      "f( 0.50)=  2.5000000000E-01",
      "f( 0.75)=  5.6250000000E-01",
      "f( 1.00)=  1.0000000000E+00",
      "",
  };
  // The dialogue takes inner rows 2 to 5 when nothing is refused, so the first point stands on row
  // 6. The empty last row proves that no message follows a run without faults.
  for (int i = 0; i < std::ssize(rows); ++i) EXPECT_EQ(InnerRow(2 + i), rows[i]) << i;
  EXPECT_EQ(ReadFileBytes("munka1.tmp"),
            "5\r\n"
            " 0.0000000000E+00\r\n 0.0000000000E+00\r\n"
            " 2.5000000000E-01\r\n 6.2500000000E-02\r\n"
            " 5.0000000000E-01\r\n 2.5000000000E-01\r\n"
            " 7.5000000000E-01\r\n 5.6250000000E-01\r\n"
            " 1.0000000000E+00\r\n 1.0000000000E+00\r\n");
  EXPECT_EQ(DirectoryNames("."), std::vector<std::string>{"munka1.tmp"})
      << "no temporary file is left";
}

TEST_F(Tabulate, IntervalFilesHoldTheCountThenXAndYOfEveryPoint) {
  struct Case {
    const char* name;
    const char* text;
    std::string keys;
    std::size_t lines;
    std::vector<std::pair<std::size_t, std::string>> at;  // 0-based line, its text
  };
  // A refused end brings back the start prompt too: in "abc, 0, x, 0, 2" the start abc is asked
  // again, 0 is taken, the end x is refused, and 0 and 2 are then read as a new pair. Near a
  // million neighbouring Real6 values lie 2^-20 apart, about 9.5E-7. The step 0.001 / 799 is about
  // 1.3 spacings and moves x by exactly one each time; 0.0001 / 799 is about 0.13 of a spacing and
  // is rounded away.
  const Case cases[] = {
      {"eleven points: the last x is a little above 1",
       "X",
       "0\r1\r11\r",
       23,
       {{0, "11"}, {3, Sci(0.1)}, {21, " 1.0000000000E+00"}, {22, " 1.0000000000E+00"}}},
      {"counts 1 and 801 are asked again, 2 is taken",
       "X+1",
       "0\r1\r1\r801\r2\r",
       5,
       {{0, "2"},
        {1, " 0.0000000000E+00"},
        {2, " 1.0000000000E+00"},
        {3, " 1.0000000000E+00"},
        {4, " 2.0000000000E+00"}}},
      {"800 is taken", "X", "0\r1\r800\r", 1601, {{0, "800"}, {1, " 0.0000000000E+00"}}},
      {"an interval not going upwards is asked again",
       "X",
       "1\r1\r2\r1\r-1\r1\r3\r",
       7,
       {{1, "-1.0000000000E+00"}, {3, " 0.0000000000E+00"}, {5, " 1.0000000000E+00"}}},
      {"words that are no numbers are refused",
       "X",
       "abc\r0\rx\r0\r2\rmany\r2.5\r70000\r-3\r3\r",
       7,
       {{0, "3"}, {5, " 2.0000000000E+00"}}},
      {"a step of one Real6 spacing near a million moves x each time",
       "X-1000000",
       "1000000\r1000000.001\r800\r",
       1601,
       {{2, " 0.0000000000E+00"}, {4, Sci(0x1p-20)}, {1600, Sci(799 * 0x1p-20)}}},
      {"a step too small to move x leaves every abscissa at a million",
       "X-1000000",
       "1000000\r1000000.0001\r800\r",
       1601,
       {{1, " 1.0000000000E+06"}, {1599, " 1.0000000000E+06"}, {1600, " 0.0000000000E+00"}}},
      {"Y as the only variable runs along the interval",
       "Y+2",
       "0\r1\r3\r",
       7,
       {{1, " 0.0000000000E+00"},
        {2, " 2.0000000000E+00"},
        {3, " 5.0000000000E-01"},
        {4, " 2.5000000000E+00"},
        {5, " 1.0000000000E+00"},
        {6, " 3.0000000000E+00"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunInterval(c.text, c.keys);
    const std::vector<std::string> lines = LinesOf(ReadFileBytes("munka1.tmp"));
    // The size must hold before the lines are indexed. A wrong size leaves the whole test, so the
    // cases after it do not run.
    ASSERT_EQ(lines.size(), c.lines);
    for (const auto& [index, text] : c.at) EXPECT_EQ(lines[index], text) << "line " << index;
  }
}

// Printed with ten decimals the last x looks like exactly 1, so the formula X-1 is used to bring
// out the small surplus. An x worked out as start + i * step, or set to the end, could give a
// plain 0 here.
TEST_F(Tabulate, TheAbscissasAreRunningSumsOfTheStep) {
  // 0.1 as a Real6 lies a little above 0.1, so ten additions of it end a little above 1.
  RunInterval("X-1", "0\r1\r11\r");
  const std::vector<std::string> lines = LinesOf(ReadFileBytes("munka1.tmp"));
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[21], " 1.0000000000E+00");
  // A value that is not negative has a blank in the sign place; together with the next check this
  // means greater than zero.
  EXPECT_EQ(lines[22].substr(0, 1), " ") << "positive: " << lines[22];
  EXPECT_NE(lines[22], " 0.0000000000E+00");
  EXPECT_LT(std::stod(lines[22]), 1e-10);
}

// The step is (1 - (-1)) / (3 - 1) = 1. A minus sign takes the place of the blank after the
// bracket, so the columns stay aligned.
TEST_F(Tabulate, TheOnlyVariableYIsTheAbscissaOfEveryScreenLine) {
  RunInterval("Y*Y-1", "-1\r1\r3\r");
  EXPECT_EQ(InnerRow(6), "f(-1.00)=  0.0000000000E+00");
  EXPECT_EQ(InnerRow(7), "f( 0.00)= -1.0000000000E+00");
  EXPECT_EQ(InnerRow(8), "f( 1.00)=  0.0000000000E+00");
}

TEST_F(Tabulate, ARefusedStepWritesItsPromptsAgain) {
  // The pair 1 and 0 goes downwards and is refused, then 0 and 1 are taken. The counts 1 and x are
  // refused and 2 is taken. Refused entries stay on the screen, the new prompts go below them, and
  // the opening line is not repeated.
  RunInterval("X", "1\r0\r0\r1\r1\rx\r2\r");
  const std::vector<std::string> rows = {
      "Kérem adja meg az ábrázolandó intervallum kezdetét és végét!",
      "    Kezdet :1",
      "    Vég    :0",
      "    Kezdet :0",
      "    Vég    :1",
      "Hány db pontban számoljunk fv.értéket?   psz(1< <=800!):=1",
      "Hány db pontban számoljunk fv.értéket?   psz(1< <=800!):=x",
      "Hány db pontban számoljunk fv.értéket?   psz(1< <=800!):=2",
      "f( 0.00)=  0.0000000000E+00",
      "f( 1.00)=  1.0000000000E+00",
  };
  for (int i = 0; i < std::ssize(rows); ++i) EXPECT_EQ(InnerRow(2 + i), rows[i]) << i;
}

TEST_F(Tabulate, AnExistingWorkFileIsReplaced) {
  WriteFileBytes("munka1.tmp", "old contents that are longer than the new ones, on one line\r\n");
  RunInterval("X", "0\r1\r2\r");
  EXPECT_EQ(ReadFileBytes("munka1.tmp"),
            "2\r\n 0.0000000000E+00\r\n 0.0000000000E+00\r\n"
            " 1.0000000000E+00\r\n 1.0000000000E+00\r\n");
}

// A fault does not stop the tabulation: the points after it are still calculated and shown, and
// the message about the kept file comes once, after the last point. The fault may be at the first
// point, as in LN(X) at 0, or between good ones, as in 1/(X-1) at 1.
TEST_F(Tabulate, AFaultedPointIsShownAndTheFileIsKept) {
  struct Case {
    const char* text;
    std::string keys;
    std::vector<std::string> lines;  // the screen lines after the dialogue
  };
  const Case cases[] = {
      {"LN(X)",
       "0\r1\r3\r",
       {"f( 0.00)= Nem pozitív szám logaritmusa!", "f( 0.50)= -6.9314718056E-01",
        "f( 1.00)=  0.0000000000E+00", "Hibás pont miatt a munka1.tmp nem íródott felül!"}},
      {"1/(X-1)",
       "0\r2\r3\r",
       {"f( 0.00)= -1.0000000000E+00", "f( 1.00)= Nullával való osztás!",
        "f( 2.00)=  1.0000000000E+00", "Hibás pont miatt a munka1.tmp nem íródott felül!"}},
      {"SQRT(X)",
       "-1\r1\r2\r",
       {"f(-1.00)= Negatív szám négyzetgyöke!", "f( 1.00)=  1.0000000000E+00",
        "Hibás pont miatt a munka1.tmp nem íródott felül!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Known contents are put back before each case, so that finding them afterwards shows that
    // this run left the file alone.
    WriteFileBytes("munka1.tmp", "prepared\r\n");
    RunInterval(c.text, c.keys);
    for (int i = 0; i < std::ssize(c.lines); ++i) {
      EXPECT_EQ(InnerRow(6 + i), c.lines[i]) << i;
    }
    EXPECT_EQ(ReadFileBytes("munka1.tmp"), "prepared\r\n");
    // The directory must hold nothing else, so a faulted run may not leave a partly written file
    // behind either.
    EXPECT_EQ(DirectoryNames("."), std::vector<std::string>{"munka1.tmp"});
  }
}

TEST_F(Tabulate, AbscissasBeyondTheLargestReal6AreRefusedOrFaulted) {
  // An interval wider than the largest Real6 has no step: it is asked again.
  RunInterval("X", "-1E38\r1.7E38\r0\r1\r2\r");
  EXPECT_EQ(InnerRow(5), "    Kezdet :0");
  EXPECT_EQ(LinesOf(ReadFileBytes("munka1.tmp")).size(), 5u);

  // A running abscissa that rounds beyond the largest Real6 is a faulted point.
  RunInterval("X", "1.2E38\r1.7014118346E38\r5\r");
  const std::string overflow = "Túl nagy szám, túlcsordulás!";
  EXPECT_EQ(InnerRow(10), "f(" + overflow + ")= " + overflow);
  EXPECT_EQ(InnerRow(11), "Hibás pont miatt a munka1.tmp nem íródott felül!");
  EXPECT_EQ(LinesOf(ReadFileBytes("munka1.tmp")).size(), 5u) << "the file of the first run stays";
}

TEST_F(Tabulate, TheGridOfXTimesYGoesRowByRowWithXFastest) {
  // The keys are start, end and count for X, then the same for Y. Both steps are 1.
  RunGrid("X*Y", "0\r1\r2\r0\r2\r3\r");
  const std::vector<std::string> rows = {
      "Kérem adja meg az ábrázolandó tartomány adatait!",
      "   X Kezdet :0",
      "   X Vég    :1",
      "Az X tengely mentén hány db pontban számoljunk fv.értéket? (<=30)   xpsz(>1!):",
      "=2",
      "   Y Kezdet :0",
      "   Y Vég    :2",
      "Az Y tengely mentén hány db pontban számoljunk fv.értéket? (<=30)   ypsz(>1!):",
      "=3",
      "f( 0.00, 0.00)=  0.0000000000E+00",
      "f( 1.00, 0.00)=  0.0000000000E+00",
      "f( 0.00, 1.00)=  0.0000000000E+00",
      "f( 1.00, 1.00)=  1.0000000000E+00",
      "f( 0.00, 2.00)=  0.0000000000E+00",
      "f( 1.00, 2.00)=  2.0000000000E+00",
      "",
  };
  // The count prompts fill their row, so the typed count goes to the next one. The dialogue
  // therefore takes rows 2 to 10 and the first point is on row 11.
  for (int i = 0; i < std::ssize(rows); ++i) EXPECT_EQ(InnerRow(2 + i), rows[i]) << i;
  // Unlike the interval file, the grid file holds no abscissas: two counts, X first, then 2 * 3
  // values in the order of the screen lines.
  EXPECT_EQ(ReadFileBytes("munka2.tmp"),
            "2\r\n3\r\n"
            " 0.0000000000E+00\r\n 0.0000000000E+00\r\n 0.0000000000E+00\r\n"
            " 1.0000000000E+00\r\n 0.0000000000E+00\r\n 2.0000000000E+00\r\n");
  EXPECT_EQ(DirectoryNames("."), std::vector<std::string>{"munka2.tmp"});
}

TEST_F(Tabulate, GridFilesHoldBothCountsThenEveryValue) {
  struct Case {
    const char* name;
    const char* text;
    std::string keys;
    std::size_t lines;
    std::vector<std::pair<std::size_t, std::string>> at;
  };
  const Case cases[] = {
      {"counts 1 and 31 are asked again, 30 by 30 is taken",
       "X-X",
       "0\r1\r1\r31\r30\r0\r1\r31\r1\r30\r",
       902,
       {{0, "30"}, {1, "30"}, {2, " 0.0000000000E+00"}, {901, " 0.0000000000E+00"}}},
      {"two by two: x start, x end, then the next row",
       "X*10+Y",
       "1\r2\r2\r5\r7\r2\r",
       6,
       {{2, " 1.5000000000E+01"},
        {3, " 2.5000000000E+01"},
        {4, " 1.7000000000E+01"},
        {5, " 2.7000000000E+01"}}},
      {"x summed afresh in every row: the eleventh x is a little above 1 in each",
       "X",
       "0\r1\r11\r0\r1\r2\r",
       24,
       {{12, " 1.0000000000E+00"}, {13, " 0.0000000000E+00"}, {23, " 1.0000000000E+00"}}},
      {"a y step too small to move y gives 30 rows at the same y",
       "Y-1000000",
       "0\r1\r2\r1000000\r1000000.00001\r30\r",
       62,
       {{2, " 0.0000000000E+00"}, {61, " 0.0000000000E+00"}}},
      {"a refused Y range does not bring the X dialogue back",
       "X-Y",
       "0\r1\r2\r1\r1\rq\r0\r3\r2\r",
       6,
       {{2, " 0.0000000000E+00"},
        {3, " 1.0000000000E+00"},
        {4, "-3.0000000000E+00"},
        {5, "-2.0000000000E+00"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunGrid(c.text, c.keys);
    const std::vector<std::string> lines = LinesOf(ReadFileBytes("munka2.tmp"));
    ASSERT_EQ(lines.size(), c.lines);
    for (const auto& [index, text] : c.at) EXPECT_EQ(lines[index], text) << "line " << index;
  }
}

TEST_F(Tabulate, TheXDialogueIsWrittenOnceWhenAYEntryIsRefused) {
  // The Y pair 1 and 1 is refused because the end must lie above the start. Rows 7 and 8 keep the
  // refused pair and rows 9 and 10 hold the new one, directly below, with no X prompt between
  // them.
  RunGrid("X-Y", "0\r1\r2\r1\r1\r0\r1\r2\r");
  EXPECT_EQ(InnerRow(3), "   X Kezdet :0");
  EXPECT_EQ(InnerRow(4), "   X Vég    :1");
  EXPECT_EQ(InnerRow(7), "   Y Kezdet :1");
  EXPECT_EQ(InnerRow(8), "   Y Vég    :1");
  EXPECT_EQ(InnerRow(9), "   Y Kezdet :0");
  EXPECT_EQ(InnerRow(10), "   Y Vég    :1");
}

TEST_F(Tabulate, AFaultedGridPointIsShownAndTheGridFileIsKept) {
  WriteFileBytes("munka2.tmp", "prepared\r\n");
  RunGrid("X/Y", "0\r1\r2\r0\r1\r2\r");
  // Both points of the row y = 0 fault, yet the row y = 1 is still calculated. The message follows
  // the fourth point, on row 15.
  EXPECT_EQ(InnerRow(11), "f( 0.00, 0.00)= Nullával való osztás!");
  EXPECT_EQ(InnerRow(12), "f( 1.00, 0.00)= Nullával való osztás!");
  EXPECT_EQ(InnerRow(13), "f( 0.00, 1.00)=  0.0000000000E+00");
  EXPECT_EQ(InnerRow(14), "f( 1.00, 1.00)=  1.0000000000E+00");
  EXPECT_EQ(InnerRow(15), "Hibás pont miatt a munka2.tmp nem íródott felül!");
  EXPECT_EQ(ReadFileBytes("munka2.tmp"), "prepared\r\n");
}

}  // namespace
}  // namespace calc
