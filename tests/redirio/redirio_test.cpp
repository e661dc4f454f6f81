// Redirection on an in-process console: the bindings by the number of arguments, the notice box,
// and the end handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "redirio/redirio.h"
#include "tests/support/dumps.h"
#include "tests/support/files.h"

namespace {

using Binding = con::Channel::Binding;

// The first two blanks are the columns to the left of the notice's text. The other 27 are what
// FormatNoticeText puts before a text of 20 characters.
const std::string kRunTimeErrorRow = "  " + std::string(27, ' ') + "Futási hiba történt!";
const std::string kPromptRow = "  " + std::string(25, ' ') + "Üssön le egy billentyűt!";

TEST(FormatNoticeText, RightAlignsTheTextInItsField) {
  struct Case {
    const char* name;
    std::size_t length;
    std::size_t blanks;
  };
  // The blanks are (75 - length) / 2 rounded down, which centres the text in 74 columns: 20
  // characters get 27 and 57 get 9. From 74 characters on there are none.
  const Case cases[] = {
      {"the run-time error notice", 20, 27},
      {"the input notice", 57, 9},
      {"73 characters", 73, 1},
      {"74 characters", 74, 0},
      {"100 characters", 100, 0},
      {"empty", 0, 37},
  };
  // The two line ends leave an empty line between text and prompt, so a text on row 3 has its
  // prompt on row 5. NoticeRows relies on that distance.
  const std::string prompt =
      "\r\n\r\n" + std::string(25, ' ') + std::string(redirio::PressAKeyText::Text());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text(c.length, 'x');
    EXPECT_EQ(redirio::FormatNoticeText(text), std::string(c.blanks, ' ') + text + prompt);
  }
  // The cut comes before the prompt is added, so even the longest text keeps its whole prompt.
  EXPECT_EQ(redirio::FormatNoticeText(std::string(300, 'x')), std::string(255, 'x') + prompt)
      << "a text is cut to 255 characters";
  // The size counts one unit for each character, accented letters included. This is what makes the
  // prompt's 25 blanks come out right: (75 - 24) / 2.
  EXPECT_EQ(redirio::PressAKeyText::kHungarian.size(), 24u);
}

TEST(ShowNotice, DrawsTheBoxAndPutsTheScreenBack) {
  // The single key answers the notice's wait; without it the run would not end with 0.
  con::StartInProcess(con::CodePage::cp852, "k");
  con::SetForeground(14);
  con::SetBackground(1);
  con::MoveCursor(5, 10);
  con::WriteLayer("the screen before");
  const con::ScreenMemory before = con::SaveScreen();
  EXPECT_EQ(con::Run([] { redirio::ShowNotice(redirio::RunTimeErrorNoticeText::Text()); }), 0);

  const auto dumps = testsupport::SplitDumpLines(con::DumpLog());
  ASSERT_EQ(dumps.size(), 2u) << "one dump at the key wait, one of the screen at the end";
  // Dump rows count from 0 while the cursor counts from 1, so index 2 is screen row 3 and the text
  // written at column 5, row 10 is found at index 9 after four blanks.
  EXPECT_EQ(dumps[0][2], kRunTimeErrorRow);
  EXPECT_EQ(dumps[0][3], "");
  EXPECT_EQ(dumps[0][4], kPromptRow);
  EXPECT_EQ(dumps[0][9], "    the screen before") << "the box leaves the rest of the screen";
  EXPECT_EQ(dumps[1][2], "");

  // The screen's contents come back, but the cursor and colours set above do not: the run ends at
  // column 1, row 1 with the startup attribute.
  EXPECT_EQ(con::SaveScreen(), before);
  EXPECT_EQ(con::CursorColumn(), 1);
  EXPECT_EQ(con::CursorRow(), 1);
  EXPECT_EQ(con::Attribute(), con::StartupAttribute());
}

TEST(WaitForKey, TakesAnExtendedKeyWhole) {
  struct Case {
    const char* name;
    void (*wait)();
  };
  const Case cases[] = {
      {"the wait itself", [] { redirio::WaitForKey(); }},
      {"a notice", [] { redirio::ShowNotice("x"); }},
      {"the end notice", [] { redirio::ShowEndNotice(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An extended key arrives as a zero and then a second code. The length is given because the
    // zero would otherwise end the string at once.
    con::StartInProcess(con::CodePage::cp852, std::string("\0\x3b", 2) + "k");
    std::uint8_t next = 0;
    EXPECT_EQ(con::Run([&] {
                c.wait();
                // This read shows what the wait left behind. Had it taken only the zero, the
                // result would be 0x3b instead of 'k'.
                next = con::ReadKeyCode();
              }),
              0);
    EXPECT_EQ(next, 'k') << "the second code of F1 is no key of its own";
  }
}

// Only leading blanks are dropped, and a row of nothing but blanks becomes an empty string.
std::string Trimmed(const std::string& row) {
  const std::size_t first = row.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : row.substr(first);
}

// Row 3 of each dump that shows a notice's key prompt on row 5. (Through "CON" a notice's lines
// after the first start at the screen's first column, not the box's.)
std::vector<std::string> NoticeRows() {
  std::vector<std::string> rows;
  for (const auto& dump : testsupport::SplitDumpLines(con::DumpLog())) {
    // The prompt is compared without its indentation, which depends on how the notice was written.
    // The row itself is returned as it stands, so a caller can still check its column.
    if (Trimmed(dump[4]) == Trimmed(kPromptRow)) rows.push_back(dump[2]);
  }
  return rows;
}

TEST(InitRedirection, BindsTheChannelsByTheNumberOfArguments) {
  testsupport::TempDir dir;
  const std::string in = dir.File("in.txt");
  const std::string out = dir.File("out.txt");
  const std::string missing = dir.File("missing.txt");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    Binding input;
    Binding output;
    bool handler;
    // In the order shown, without indentation. A notice that a file cannot be used follows the one
    // that names the file.
    std::vector<std::string> notices;
  };
  const std::string inNotice = "File-Input: \"" + in + "\"!!!";
  const std::string outNotice = "File-Output: \"" + out + "\"!!!";
  // One or two arguments install the end handler, even when the input falls back to the console;
  // none or three do not. The path with "./" is another spelling of the input file, so comparing
  // the two names as text would not find them equal.
  const Case cases[] = {
      {"none", {}, Binding::bnDevice, Binding::bnDevice, false, {}},
      {"an input file", {in}, Binding::bnFile, Binding::bnDevice, true, {inNotice}},
      {"a missing input file",
       {missing},
       Binding::bnDevice,
       Binding::bnDevice,
       true,
       {"File-Input: \"" + missing + "\"!!!",
        std::string("Nem tudom az input file-t megnyitni, ") + "konzolról olvasok..."}},
      {"input and output files",
       {in, out},
       Binding::bnFile,
       Binding::bnFile,
       true,
       {inNotice, outNotice}},
      {"the same file twice",
       {in, dir.File("./in.txt")},
       Binding::bnFile,
       Binding::bnDevice,
       true,
       {inNotice, "File-Output: \"" + dir.File("./in.txt") + "\"!!!",
        "Az output file azonos az input file-lal, konzolra írok..."}},
      {"three arguments", {in, out, "x"}, Binding::bnLayer, Binding::bnLayer, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are written anew for each case, because a case with two arguments replaces the
    // contents of the output file. The missing file is never created.
    testsupport::WriteFileBytes(in, "sin(x)\r\n");
    testsupport::WriteFileBytes(out, "old contents\r\n");
    // Each notice takes one key, and the longest case shows three.
    con::StartInProcess(con::CodePage::cp852, "kkk", c.args);
    EXPECT_EQ(con::Run([&] {
                redirio::InitRedirection();
                // The bindings and the handler are checked inside the run, while the program that
                // set them is still going.
                EXPECT_EQ(con::Input().binding(), c.input);
                EXPECT_EQ(con::Output().binding(), c.output);
                EXPECT_EQ(con::GetEndHandler() == redirio::ReportRunTimeError, c.handler);
              }),
              0);
    std::vector<std::string> notices;
    for (const std::string& row : NoticeRows()) notices.push_back(Trimmed(row));
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(testsupport::ReadFileBytes(in), "sin(x)\r\n") << "the input file is never changed";
  }
}

TEST(InitRedirection, TheOutputFileGetsTheOutputFromItsStart) {
  for (const bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "existing output file" : "missing output file");
    testsupport::TempDir dir;
    const std::string in = dir.File("in.txt");
    const std::string out = dir.File("out.txt");
    testsupport::WriteFileBytes(in, "sin(x)\r\nsecond\r\n");
    // The old contents are longer than the new line, so a file opened without being emptied would
    // show their tail after it.
    if (exists) testsupport::WriteFileBytes(out, "old contents which are longer\r\n");
    con::StartInProcess(con::CodePage::cp852, "kk", {in, out});
    std::string line;
    EXPECT_EQ(con::Run([&] {
                redirio::InitRedirection();
                line = con::Input().ReadLine();
                con::Output().WriteLine("new");
              }),
              0);
    EXPECT_EQ(line, "sin(x)");
    // The file is read only after the run, when the buffered output has been written out.
    EXPECT_EQ(testsupport::ReadFileBytes(out), "new\r\n");
  }
}

// A global, because an end handler is a plain function pointer and cannot carry a counter of its
// own.
int gEarlierRuns = 0;
void EarlierHandler() {
  ++gEarlierRuns;
}

TEST(ReportRunTimeError, ShowsTheNoticeOnlyForARunTimeError) {
  testsupport::TempDir dir;
  const std::string in = dir.File("in.txt");
  testsupport::WriteFileBytes(in, "x\r\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string keys;
    void (*body)();
    int exitCode;
    bool notice;
  };
  // The first key goes to the input file's notice, so "k" leaves nothing for a later wait. In the
  // keyboard break case the read then ends the program with 255. In the second case the error
  // notice finds no key, yet the exit code stays 2.
  const Case cases[] = {
      {"run-time error", {in}, "kk", [] { con::RunTimeError("writing x", "Disk full"); }, 2, true},
      {"no key left for the notice: the code stays",
       {in},
       "k",
       [] { con::RunTimeError("writing x", "Disk full"); },
       2,
       true},
      {"no arguments: no handler",
       {},
       "",
       [] { con::RunTimeError("writing x", "Disk full"); },
       2,
       false},
      {"three arguments: no handler",
       {in, in, in},
       "",
       [] { con::RunTimeError("writing x", "Disk full"); },
       2,
       false},
      {"normal end", {in}, "k", [] {}, 0, false},
      {"halt", {in}, "k", [] { con::EndProgram(1); }, 1, false},
      {"keyboard break", {in}, "k", [] { (void)con::ReadKeyCode(); }, 255, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con::StartInProcess(con::CodePage::cp852, c.keys, c.args);
    gEarlierRuns = 0;
    // Set before InitRedirection, which puts its own handler in this place and has to pass the end
    // on to the earlier one.
    con::SetEndHandler(EarlierHandler);
    EXPECT_EQ(con::Run([&] {
                redirio::InitRedirection();
                c.body();
              }),
              c.exitCode);
    const std::vector<std::string> rows = NoticeRows();
    // Only the last notice counts, since the input file's notice comes first whenever there is
    // one. Indentation is compared too, so the error text must stand at its place in the box.
    EXPECT_EQ(!rows.empty() && rows.back() == kRunTimeErrorRow, c.notice);
    EXPECT_EQ(gEarlierRuns, 1) << "the earlier handler still runs";
  }
}

TEST(ReportRunTimeError, AnOutputFileThatCannotBeWrittenOutIsARunTimeError) {
  testsupport::TempDir dir;
  const std::string in = dir.File("in.txt");
  testsupport::WriteFileBytes(in, "x\r\n");
  con::StartInProcess(con::CodePage::cp852, "kkk", {in, dir.File("out.txt")});
  EXPECT_EQ(con::Run([] {
              redirio::InitRedirection();
              // As if the disk filled up: the output is kept in the buffer until the end.
              con::TextFile full("/dev/full");
              ASSERT_TRUE(full.OpenForAppending());
              // This replaces the binding to out.txt. The line written next stays in the buffer,
              // and the error arises only when the end of the program writes it out.
              con::Output().BindToFile(std::move(full));
              con::Output().WriteLine("lost on a full disk");
            }),
            2);
  EXPECT_TRUE(con::RunTimeErrorRecorded());
  const std::vector<std::string> rows = NoticeRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), kRunTimeErrorRow) << "the notice goes to the screen instead";
}

TEST(InitRedirection, AnOutputFileThatCannotBeCreatedIsARunTimeError) {
  testsupport::TempDir dir;
  const std::string in = dir.File("in.txt");
  testsupport::WriteFileBytes(in, "x\r\n");
  // The directory does not exist, so the output file cannot be created. The three keys answer the
  // notices for input, output and error.
  con::StartInProcess(con::CodePage::cp852, "kkk", {in, dir.File("no-such-dir/out.txt")});
  EXPECT_EQ(con::Run([] {
              redirio::InitRedirection();
              // The run-time error ends the program inside InitRedirection, so reaching this line
              // is itself the failure.
              ADD_FAILURE() << "InitRedirection went on";
            }),
            2);
  const std::vector<std::string> rows = NoticeRows();
  // The third notice comes from the end handler, so InitRedirection has to install it before it
  // tries to create the output file.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows.back(), kRunTimeErrorRow);
}

}  // namespace
