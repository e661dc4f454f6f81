// The stage dialogues on an in-process console: the title, opening the output file, and the token
// stage's screen listing and token file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/page_text.h"
#include "console/testing.h"
#include "exprlex/dialogue.h"
#include "exprlex/output_file.h"
#include "exprlex/write_tokens.h"
#include "tests/support/dumps.h"
#include "tests/support/files.h"
#include "tests/support/screen.h"
#include "tests/support/stage_support.h"

namespace {

using stagetest::kBadName;
using stagetest::kCannotOpen;
using stagetest::kFileTitleRow;
using stagetest::kGreyBackground;
using stagetest::StartStage;
using testsupport::CellAttribute;
using testsupport::TrimmedRow;

TEST(ShowTitle, CentresTheTitleOnAClearedScreen) {
  StartStage("");
  // Text left on the screen shows whether the title really clears it; row 2 is checked as well.
  con::WriteLayer("old text");
  EXPECT_EQ(con::Run([] { exprlex::ShowTitle("Lengyelforma", 0); }), 0);
  // The title has 12 characters, so centring it in 80 columns puts (80 - 12) / 2 = 34 blanks
  // before it.
  EXPECT_EQ(TrimmedRow(1), std::string(34, ' ') + "Lengyelforma");
  EXPECT_EQ(CellAttribute(1, 1), kGreyBackground);
  EXPECT_EQ(TrimmedRow(2), "");
}

TEST(ShowTitle, ANegativePauseWaitsForAKeyFirst) {
  StartStage("k");
  con::WriteLayer("old text");
  EXPECT_EQ(con::Run([] { exprlex::ShowTitle("Lengyelforma", -1); }), 0);
  // The log has a dump for the key wait and one for the end of the run, so the first one shows the
  // screen as it was while waiting.
  const auto dumps = testsupport::SplitDumpLines(con::DumpLog());
  ASSERT_EQ(dumps.size(), 2u) << "one dump at the key wait, one at the end";
  EXPECT_EQ(dumps[0][0], "old text") << "the wait comes before the screen is cleared";
  EXPECT_EQ(TrimmedRow(1), std::string(34, ' ') + "Lengyelforma");
}

TEST(CreateOutputFile, OpensTheFileEmptyAfterTheRightDialogue) {
  struct Case {
    const char* name;
    bool exists;
    std::string keys;
    int exitCode;
    std::string row2;
    std::string contents;  // afterwards
  };
  // The empty key string proves that a new file asks for nothing. Of the two cases with an
  // existing file, only the key differs: x goes on and empties it, Esc ends the run.
  const Case cases[] = {
      {"a missing file is created without a key", false, "", 0, "", ""},
      {"an existing file is emptied after the warning and a key", true, "x", 0,
       std::string(stagetest::kOverwriteWarning), ""},
      {"Esc at the warning keeps the file and ends with 1", true, "\x1b", 1,
       std::string(stagetest::kOverwriteWarning), "old\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string path = dir.File("lexKif.txt");
    if (c.exists) testsupport::WriteFileBytes(path, "old\r\n");
    StartStage(c.keys);
    // The checks after CreateOutputFile run only when it returns. With Esc it ends the run from
    // inside, which is how the exit code becomes 1.
    const int code = con::Run([&] {
      exprlex::OutputFile file;
      exprlex::CreateOutputFile(path, file);
      EXPECT_TRUE(file.IsOpen());
      ASSERT_TRUE(file.Close());
    });
    EXPECT_EQ(code, c.exitCode);
    EXPECT_EQ(TrimmedRow(1), kFileTitleRow);
    EXPECT_EQ(TrimmedRow(2), c.row2);
    if (!c.row2.empty()) {
      // The attribute is put together from the blink bit 0x80, the background and the foreground
      // colour 4. CellAttribute takes the column first, then the row.
      EXPECT_EQ(CellAttribute(3, 2), 0x80u | kGreyBackground | 4) << "blinking red";
    }
    EXPECT_EQ(TrimmedRow(3), "");
    ASSERT_TRUE(std::filesystem::exists(path));
    // The old text must survive Esc, so the file may not be opened for writing, which would empty
    // it, before the key is known.
    EXPECT_EQ(testsupport::ReadFileBytes(path), c.contents);
  }
}

TEST(CreateOutputFile, RetriesAFileThatCannotBeCreatedUntilEsc) {
  testsupport::TempDir dir;
  // The parent directory does not exist, so each attempt fails in the same way and only Esc can
  // end the dialogue.
  const std::string path = dir.File("missing-directory/lexKif.txt");
  StartStage("x\x1b");  // one retry, then give up
  EXPECT_EQ(con::Run([&] {
              exprlex::OutputFile file;
              exprlex::CreateOutputFile(path, file);
            }),
            1);
  // An attempt adds two lines: the first uses rows 2 and 3, the one after the key x uses rows 4
  // and 5, and Esc adds nothing.
  EXPECT_EQ(TrimmedRow(2), kCannotOpen);
  EXPECT_EQ(TrimmedRow(3), kBadName);
  EXPECT_EQ(TrimmedRow(4), kCannotOpen) << "the second attempt adds the lines below the first ones";
  EXPECT_EQ(TrimmedRow(5), kBadName);
  EXPECT_EQ(TrimmedRow(6), "");
  EXPECT_EQ(CellAttribute(1, 2), 0x80u | kGreyBackground | 4);
  EXPECT_EQ(CellAttribute(1, 6), kGreyBackground) << "the colour is back to black after the lines";
}

TEST(WriteTokens, ListsEveryTokenAndWritesItsLine) {
  struct Case {
    const char* name;
    std::string expression;
    std::vector<std::string> screen;  // rows 2 onwards
    std::string file;
  };
  // The screen shows the whole token, while the file holds at most nine characters of it:
  // 3.14159265 becomes 3.1415926. In "1E - 5" the blanks split the exponent, so 1E has no digits
  // after the E and is listed as a variable, and the minus as an operation.
  const Case cases[] = {
      {"the example",
       "SIN ( X ) + 2 * PI",
       {"2 (Muv) SIN", "2 (Muv) (", "1 (Valt) X", "2 (Muv) )", "2 (Muv) +", "0 (Szam) 2",
        "2 (Muv) *", "2 (Muv) PI"},
       "2 SIN\r\n2 (\r\n1 X\r\n2 )\r\n2 +\r\n0 2\r\n2 *\r\n2 PI\r\n"},
      {"long tokens are cut in the file only",
       "ALPHABETAXYZ + 3.14159265",
       {"1 (Valt) ALPHABETAXYZ", "2 (Muv) +", "0 (Szam) 3.14159265"},
       "1 ALPHABETA\r\n2 +\r\n0 3.1415926\r\n"},
      {"an exponent's minus",
       "1E - 5",
       {"1 (Valt) 1E", "2 (Muv) -", "0 (Szam) 5"},
       "1 1E\r\n2 -\r\n0 5\r\n"},
      {"a lone point", ".", {"0 (Szam) ."}, "0 .\r\n"},
      {"empty", "", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string path = dir.File("lexKif.txt");
    StartStage("");
    EXPECT_EQ(con::Run([&] {
                exprlex::OutputFile file;
                ASSERT_TRUE(file.Open(path));
                exprlex::WriteTokens(c.expression, file);
                ASSERT_TRUE(file.Close());
              }),
              0);
    // The title is 35 characters long, and (80 - 35) / 2 rounds down to 22 blanks. The row is
    // compared in code page 852, where é and á are one byte each.
    EXPECT_EQ(TrimmedRow(1), std::string(22, ' ') +
                                 std::string(con::Cp852<"Lengyelforma -- kifejezés-felbontás">));
    for (std::size_t i = 0; i < c.screen.size(); ++i)
      EXPECT_EQ(TrimmedRow(2 + int(i)), c.screen[i]);
    // The row below the last token must be empty; for the empty expression that is row 2, right
    // under the title.
    EXPECT_EQ(TrimmedRow(2 + int(c.screen.size())), "");
    EXPECT_EQ(testsupport::ReadFileBytes(path), c.file);
  }
}

TEST(WriteTokens, AFailedWriteEndsWithARunTimeError) {
  StartStage("");
  const int code = con::Run([] {
    exprlex::OutputFile file;
    // On Linux this device opens normally, but writing to it fails as on a full disk, so the fault
    // comes from the writes and not from Open.
    ASSERT_TRUE(file.Open("/dev/full"));
    // More lines than a write buffer holds, so the failure shows while writing.
    std::string expression = "X";
    // 5001 tokens with lines of five bytes, "1 X" and CR LF, make about 25,000 bytes.
    for (int i = 0; i < 5000; ++i) expression += " X";
    exprlex::WriteTokens(expression, file);
    // WriteTokens must end the run itself, with code 2; coming back here would mean that the
    // failure went unnoticed.
    ADD_FAILURE() << "the writes did not fail";
  });
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(con::RunTimeErrorRecorded());
}

}  // namespace
