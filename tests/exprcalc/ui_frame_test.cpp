// The framed screen of a pass and the reading of the expression line.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/testing.h"
#include "exprcalc/frame.h"
#include "exprcalc/typed_input.h"
#include "tests/exprcalc/ui_support.h"

namespace calc {
namespace {

using testsupport::CellAttribute;
using uitest::InnerRow;
using uitest::Row;

// An empty row of the frame: 78 blanks between the two borders, 80 columns in all.
const std::string kSide = "║" + std::string(78, ' ') + "║";

TEST(Frame, DrawsBordersTitleAndStatusInTheirAttributes) {
  con::StartInProcess(con::CodePage::cp437, "");
  // Text already on the screen shows whether drawing the frame clears it: the inner rows are
  // compared with empty ones below.
  con::WriteLayer("left over from the last pass");
  DrawFrame(FrameTitle::Text());

  // The title with its two blanks takes 22 columns, 29 to 50. With 27 line characters before it
  // and 29 after it, the 78 columns between the corners are filled.
  std::string top = "╔";
  for (int column = 2; column <= 28; ++column) top += "═";
  top += " Lengyelformára hozás ";
  for (int column = 51; column <= 79; ++column) top += "═";
  top += "╗";
  EXPECT_EQ(Row(1), top);
  std::string bottom = "╚";
  for (int column = 2; column <= 79; ++column) bottom += "═";
  EXPECT_EQ(Row(24), bottom + "╝");
  for (int row = 2; row <= 23; ++row) EXPECT_EQ(Row(row), kSide) << "row " << row;
  // Row drops trailing blanks, so only the 29 leading ones are compared; the status text begins in
  // column 30.
  EXPECT_EQ(Row(25), std::string(29, ' ') + "vege : Progam vége");

  EXPECT_EQ(CellAttribute(28, 1), con::kNormalAttribute);
  // Only the title's columns are in high intensity; the border cells on both sides, 28 and 51,
  // keep the normal attribute.
  for (int column = 29; column <= 50; ++column) {
    EXPECT_EQ(CellAttribute(column, 1), con::kNormalAttribute | con::kHighIntensity) << column;
  }
  EXPECT_EQ(CellAttribute(51, 1), con::kNormalAttribute);
  EXPECT_EQ(CellAttribute(1, 12), con::kNormalAttribute);
  EXPECT_EQ(CellAttribute(30, 25), con::kNormalAttribute);
  EXPECT_EQ(con::Attribute(), con::kNormalAttribute | con::kHighIntensity)
      << "what the pass writes next is in high intensity";
  // The cursor is counted inside the inner window, so 1, 1 is column 2 of screen row 2.
  EXPECT_EQ(con::CursorColumn(), 1);
  EXPECT_EQ(con::CursorRow(), 1);
}

TEST(Frame, TheInnerWindowWrapsAndScrollsWithoutTouchingTheFrame) {
  con::StartInProcess(con::CodePage::cp437, "");
  DrawFrame(FrameTitle::Text());
  con::Output().Write(std::string(78, 'a') + "bc");
  EXPECT_EQ(Row(2), "║" + std::string(78, 'a') + "║") << "wraps at column 79";
  EXPECT_EQ(InnerRow(3), "bc");
  for (int line = 1; line <= 30; ++line) con::Output().WriteLine("line " + std::to_string(line));
  EXPECT_EQ(InnerRow(23), "");
  EXPECT_EQ(InnerRow(22), "line 30");
  EXPECT_EQ(InnerRow(2), "line 10") << "30 lines from the second row: 10 scrolled off";
  // A border character takes three bytes in UTF-8, hence the length of 3.
  EXPECT_EQ(Row(1).substr(0, 3), "╔");
  EXPECT_NE(Row(1).find(" Lengyelformára hozás "), std::string::npos);
  EXPECT_EQ(Row(12).substr(0, 3), "║");
  EXPECT_EQ(Row(24).substr(0, 3), "╚");
  EXPECT_EQ(Row(25), std::string(29, ' ') + "vege : Progam vége");
}

TEST(ReadExpression, PromptsAndRemovesEveryBlank) {
  struct Case {
    const char* name;
    std::string keys;
    std::string text;
    // The typed text as it stands on the screen, with its inner blanks. Trailing blanks are left
    // out, since they look the same as empty cells.
    std::string echo;
  };
  const Case cases[] = {
      {"plain", "2+3\r", "2+3", "2+3"},
      {"blanks anywhere", "  2 + sin ( x )  \r", "2+sin(x)", "  2 + sin ( x )"},
      {"the end word with blanks", " v e g e \r", "vege", " v e g e"},
      {"only blanks", "    \r", "", ""},
      {"other characters stay", "2,5 =\r", "2,5=", "2,5 ="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con::StartInProcess(con::CodePage::cp437, c.keys);
    EXPECT_EQ(ReadExpression(), c.text);
    EXPECT_EQ(InnerRow(2), "");
    EXPECT_EQ(InnerRow(3), "  Kérem írjon be egy tetszôleges kifejezést, vagy függvényt:");
    // Reads the raw row because InnerRow would trim the end. Index 1 skips the border, 6 is the
    // length of the prompt, and the last cell must be the blank after the echo.
    EXPECT_EQ(con::RowText(4).substr(1, 6 + c.echo.size() + 1), "----> " + c.echo + " ");
    EXPECT_EQ(con::CursorRow(), 4) << "the line editor ended the screen line";
    EXPECT_EQ(Row(2), kSide) << "the frame was drawn first";
  }
}

TEST(ReadTypedNumbers, ConvertTheNextWordAndRefuseTheRest) {
  struct Case {
    const char* name;
    std::string keys;
    bool realOk;
    double real;
    bool countOk;
    std::uint16_t count;
  };
  // Both readers take the first word of the next line that has one. In the second case two blank
  // lines are passed over, -2.5 is read and "x y" dropped, then another empty line is passed over
  // and 7 read.
  const Case cases[] = {
      {"whole number", "12\r12\r", true, 12, true, 12},
      {"after empty lines, words after it dropped", "\r  \r-2.5 x y\r\r 7 z\r", true, -2.5, true,
       7},
      {"exponent and hexadecimal", "1.5E3\r$1F\r", true, 1500, true, 31},
      {"not a number", "abc\rabc\r", false, 0, false, 0},
      {"a count with a fraction", "1\r2.5\r", true, 1, false, 0},
      {"counts at the ends of the range", "0\r65535\r", true, 0, true, 65535},
      {"a count beyond the range", "0\r65536\r", true, 0, false, 0},
      {"a negative count", "0\r-1\r", true, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con::StartInProcess(con::CodePage::cp437, c.keys);
    // 99 stands in none of the inputs, so finding it afterwards shows that a refused number left
    // the variable alone.
    r6::Real6 real = r6::FromInteger(99);
    ASSERT_EQ(ReadTypedReal(real), c.realOk);
    EXPECT_EQ(r6::ToDouble(real), c.realOk ? c.real : 99.0) << "unchanged on a refusal";
    std::uint16_t count = 99;
    ASSERT_EQ(ReadTypedCount(count), c.countOk);
    // The count is compared only after a success; the test asks nothing of its value after a
    // refusal.
    if (c.countOk) {
      EXPECT_EQ(count, c.count);
    }
  }
}

TEST(ReadTypedNumbers, TheEndOfInputEndsTheProgram) {
  // Both lines are blank, so the reader goes on looking for a word until the keys run out. That
  // must end in ProgramEnd and not in a refused number.
  con::StartInProcess(con::CodePage::cp437, "\r  \r");
  r6::Real6 value;
  try {
    (void)ReadTypedReal(value);
    ADD_FAILURE() << "the reading came back";
  } catch (const con::ProgramEnd& end) {
    EXPECT_EQ(end.code, con::kBreakExitCode);
  }
}

}  // namespace
}  // namespace calc
