// exprlex and exprpfx run headless: keys piped in, the token files and redirected output compared
// byte for byte, the dialogues read from the dumps.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/page_text.h"
#include "harness/headless.h"

namespace {

// The tokens of "sin(x)+2*pi", one per line as a class digit, a blank and the text in capitals,
// ended by CR LF. The class is 1 for the variable, 0 for the number and 2 for the rest, so PI has
// the same class as "+" and the brackets.
const std::string kExampleTokens = "2 SIN\r\n2 (\r\n1 X\r\n2 )\r\n2 +\r\n0 2\r\n2 *\r\n2 PI\r\n";
// The same expression in postfix order: "X SIN" is sin(x), "2 PI *" is the product, and "+" joins
// them last. The brackets are gone because the order alone carries the grouping.
const std::string kExamplePolish = "1 X\r\n2 SIN\r\n0 2\r\n2 PI\r\n2 *\r\n2 +\r\n";

// These three are compared with whole dump rows, so their leading blanks count: the first starts
// in column 0, the other two are indented by two.
const std::string kCannotOpen = "A file nem nyitható meg:";
const std::string kBadName = "  Hibás file-név.";
const std::string kOverwrite = "  Ilyen file már van. A file felülíródik.";

std::string Golden(const std::string& name) {
  return e2e::ReadFileBytes(std::string(E2E_GOLDEN_DIR) + "/pipeline/" + name);
}

// Row numbers in the tests are indexes into this result, so they count from 0.
std::vector<std::string> Rows(const std::string& dump) {
  return e2e::DumpRows(dump);
}

// Strips leading blanks only. A row of nothing but blanks gives an empty string, since
// find_first_not_of then returns npos, which substr would reject.
std::string Trimmed(const std::string& row) {
  const std::size_t first = row.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : row.substr(first);
}

// The length is compared first: with a text shorter than `end`, the unsigned subtraction would
// wrap round to a huge position and compare would throw.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The text in row 3 of every dump that shows a notice (its key prompt ending row 5), without the
// two columns left of the box and without leading blanks.
std::vector<std::string> Notices(const e2e::HeadlessRun& run) {
  std::vector<std::string> notices;
  // The result follows the order of the dumps, so a test can compare it with the sequence of
  // notices it expects, or take back() for the last one shown.
  for (const std::string& dump : run.dumps) {
    const std::vector<std::string> rows = Rows(dump);
    // Dumps of other screens, such as the overwrite warning or the final listing, fail this check
    // and are skipped. Each dump must have at least six rows for the index to be valid.
    if (!EndsWith(rows[5], "Üssön le egy billentyűt!")) continue;
    // The length check keeps substr(2) from throwing on a row shorter than two bytes; such a row
    // counts as an empty text.
    notices.push_back(Trimmed(rows[3].size() > 2 ? rows[3].substr(2) : std::string()));
  }
  return notices;
}

TEST(PipelineHeadless, TheExampleGoesThroughBothStages) {
  e2e::TempDir dir;
  // The first newline ends the typed line; the second is the key for the final key wait.
  const e2e::HeadlessRun lex = e2e::RunHeadless(EXPRLEX_BIN, "sin(x)+2*pi\n\n", {}, dir.path());
  EXPECT_EQ(lex.exitCode, 0) << lex.err;
  EXPECT_EQ(lex.err, "");
  EXPECT_EQ(dir.Read("lexKif.txt"), kExampleTokens);
  EXPECT_EQ(lex.out, Golden("exprlex_example.out")) << "the listing at the final key wait";

  // No keys are needed: lexKif.txt is there, and pfKif.txt is not, so neither the retry dialogue
  // nor the overwrite warning comes up.
  const e2e::HeadlessRun pfx = e2e::RunHeadless(EXPRPFX_BIN, "", {}, dir.path());
  EXPECT_EQ(pfx.exitCode, 0) << pfx.err;
  EXPECT_EQ(pfx.err, "");
  EXPECT_EQ(dir.Read("pfKif.txt"), kExamplePolish);
  EXPECT_EQ(dir.Read("lexKif.txt"), kExampleTokens) << "the token file is only read";
  ASSERT_EQ(pfx.dumps.size(), 1u) << "no key wait; one dump of the screen at the end";
  EXPECT_EQ(Rows(pfx.dumps[0])[1], std::string(25, ' ') + "Lengyelforma -- file-megnyitás");
  EXPECT_EQ(Rows(pfx.dumps[0])[2], "");
}

// The keys of each case match its dialogue: one "k" for each notice, then the typed line if input
// comes from the keyboard, then a newline for the final key wait. "kkx+1\n\n" is thus two notices,
// the line "x+1" and the last key.
TEST(PipelineHeadless, TheArgumentsChooseWhereTheChannelsGo) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string keys;
    std::vector<std::string> notices;
    std::string tokens;  // lexKif.txt afterwards
  };
  const Case cases[] = {
      {"none: the line through CON", {}, "x+1\n\n", {}, "1 X\r\n2 +\r\n0 1\r\n"},
      {"an input file: its first line",
       {"in.txt"},
       "k\n",
       {"File-Input: \"in.txt\"!!!"},
       kExampleTokens},
      {"a missing input file: the line through CON",
       {"missing.txt"},
       "kkx+1\n\n",
       {"File-Input: \"missing.txt\"!!!",
        "Nem tudom az input file-t megnyitni, konzolról olvasok..."},
       "1 X\r\n2 +\r\n0 1\r\n"},
      {"three arguments: the line editor of the layer",
       {"in.txt", "out.txt", "z"},
       "x+1\n\n",
       {},
       "1 X\r\n2 +\r\n0 1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    // Every case gets in.txt, so a case that reads the keyboard instead does so because of its
    // arguments. The second line must leave no trace in the tokens, as only the first is read.
    dir.Write("in.txt", "sin(x)+2*pi\r\nsecond line\r\n");
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRLEX_BIN, c.keys, c.args, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Notices(run), c.notices);
    EXPECT_EQ(dir.Read("lexKif.txt"), c.tokens);
    // Only the last case names out.txt; with three arguments neither file name is used, so the
    // file must not appear.
    EXPECT_FALSE(dir.Exists("out.txt"));
  }
}

TEST(PipelineHeadless, TwoArgumentsSendTheDialogueIntoTheOutputFile) {
  // Both rounds expect the same golden bytes, which shows that old contents are replaced and not
  // appended to.
  for (const bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "existing output file" : "missing output file");
    e2e::TempDir dir;
    dir.Write("in.txt", "sin(x)+2*pi\r\n");
    if (exists) dir.Write("out.txt", "old contents, to be gone\r\n");
    const e2e::HeadlessRun run =
        e2e::RunHeadless(EXPRLEX_BIN, "kk\n", {"in.txt", "out.txt"}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Notices(run), (std::vector<std::string>{"File-Input: \"in.txt\"!!!",
                                                      "File-Output: \"out.txt\"!!!"}));
    EXPECT_EQ(dir.Read("out.txt"), Golden("exprlex_two_args_out.txt"));
    EXPECT_EQ(dir.Read("lexKif.txt"), kExampleTokens);
  }
}

TEST(PipelineHeadless, TheSameFileTwiceIsNeitherDeletedNorWritten) {
  e2e::TempDir dir;
  dir.Write("in.txt", "sin(x)+2*pi\r\n");
  // The second name is spelt "./in.txt", so comparing the two arguments as text would not find
  // them equal. If the output file were emptied before the check, the input would be lost. Three
  // keys answer the three notices, and the newline answers the final key wait.
  const e2e::HeadlessRun run =
      e2e::RunHeadless(EXPRLEX_BIN, "kkk\n", {"in.txt", "./in.txt"}, dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Notices(run), (std::vector<std::string>{
                              "File-Input: \"in.txt\"!!!", "File-Output: \"./in.txt\"!!!",
                              "Az output file azonos az input file-lal, konzolra írok..."}));
  EXPECT_EQ(dir.Read("in.txt"), "sin(x)+2*pi\r\n");
  EXPECT_EQ(dir.Read("lexKif.txt"), kExampleTokens);
  EXPECT_EQ(Rows(run.dumps.back())[2], "2 (Muv) SIN") << "the listing is on the screen";
}

// The line is typed before the token file is opened, so both key strings begin with "x+1\n" and
// the next key is the answer to the warning. In the first case one more newline serves the final
// key wait.
TEST(PipelineHeadless, AnExistingTokenFileIsOverwrittenOnlyAfterAKey) {
  struct Case {
    const char* name;
    std::string keys;
    int exitCode;
    std::string tokens;
  };
  const Case cases[] = {
      {"a key empties and rewrites it", "x+1\nk\n", 0, "1 X\r\n2 +\r\n0 1\r\n"},
      {"Esc leaves it as it was", "x+1\n\x1b", 1, "old\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    dir.Write("lexKif.txt", "old\r\n");
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRLEX_BIN, c.keys, {}, dir.path());
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(dir.Read("lexKif.txt"), c.tokens);
    ASSERT_FALSE(run.dumps.empty());
    // The first dump is already the warning: without arguments there is no notice, and line input
    // makes no dump of its own.
    const std::vector<std::string> rows = Rows(run.dumps[0]);
    EXPECT_EQ(rows[1], std::string(25, ' ') + "Lengyelforma -- file-megnyitás");
    EXPECT_EQ(rows[2], kOverwrite);
  }
}

TEST(PipelineHeadless, AnExtendedKeyAtTheNoticeIsNoKeyForTheOverwriteWarning) {
  e2e::TempDir dir;
  dir.Write("in.txt", "x+1\r\n");
  dir.Write("lexKif.txt", "old\r\n");
  // The length 2 is needed because a plain literal would end at the NUL byte. NUL and "H" are
  // together one extended key, used up by the notice; if "H" were left over, it would answer the
  // warning and lexKif.txt would be overwritten.
  const e2e::HeadlessRun run =
      e2e::RunHeadless(EXPRLEX_BIN, std::string("\0H", 2), {"in.txt"}, dir.path());
  EXPECT_EQ(run.exitCode, 255) << "the input ends at the warning: a keyboard break";
  EXPECT_EQ(dir.Read("lexKif.txt"), "old\r\n");
  ASSERT_EQ(run.dumps.size(), 2u) << "the notice, then the warning";
  EXPECT_EQ(Rows(run.dumps[1])[2], kOverwrite) << "the program stopped at the warning";
}

TEST(PipelineHeadless, LineInputThroughConTakes255Characters) {
  e2e::TempDir dir;
  // Of the 300 characters typed, 255 reach the listing: 71 after the nine columns of "1 (Valt) "
  // fill the 80-column row, then come 80, 80 and 24. The token file keeps only nine characters of
  // the same token.
  const e2e::HeadlessRun run =
      e2e::RunHeadless(EXPRLEX_BIN, std::string(300, 'a') + "\n\n", {}, dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(dir.Read("lexKif.txt"), "1 AAAAAAAAA\r\n");
  const std::vector<std::string> rows = Rows(run.dumps.back());
  EXPECT_EQ(rows[2], "1 (Valt) " + std::string(71, 'A')) << "the listing shows the whole token";
  EXPECT_EQ(rows[3], std::string(80, 'A'));
  EXPECT_EQ(rows[4], std::string(80, 'A'));
  EXPECT_EQ(rows[5], std::string(24, 'A'));
  EXPECT_EQ(rows[6], "");
}

TEST(PipelineHeadless, AMissingTokenFileIsRetriedUntilEsc) {
  e2e::TempDir dir;
  dir.Write("pfKif.txt", "2 +\r\n");
  // "x" asks for another attempt and Esc gives up with exit code 1. Each failed attempt adds two
  // rows, so the first stands in rows 2 and 3 and the second in rows 4 and 5.
  const e2e::HeadlessRun run = e2e::RunHeadless(EXPRPFX_BIN, "x\x1b", {}, dir.path());
  EXPECT_EQ(run.exitCode, 1) << run.err;
  ASSERT_EQ(run.dumps.size(), 2u);
  const std::vector<std::string> first = Rows(run.dumps[0]);
  const std::vector<std::string> second = Rows(run.dumps[1]);
  EXPECT_EQ(first[1], std::string(25, ' ') + "Lengyelforma -- file-megnyitás");
  EXPECT_EQ(first[2], kCannotOpen);
  EXPECT_EQ(first[3], kBadName);
  EXPECT_EQ(first[4], "");
  EXPECT_EQ(second[4], kCannotOpen) << "each attempt adds the lines below the earlier ones";
  EXPECT_EQ(second[5], kBadName);
  EXPECT_EQ(dir.Read("pfKif.txt"), "2 +\r\n") << "pfKif.txt is not touched meanwhile";
  EXPECT_FALSE(dir.Exists("lexKif.txt"));
}

TEST(PipelineHeadless, ThePolishStageRewritesItsFile) {
  struct Case {
    const char* name;
    std::string tokens;
    bool polishExists;
    std::string keys;
    std::string polish;
  };
  const Case cases[] = {
      {"an existing pfKif.txt after a key", kExampleTokens, true, "k", kExamplePolish},
      {"an empty token file gives an empty file", "", false, "", ""},
      {"an empty token file over an existing file", "", true, "k", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    dir.Write("lexKif.txt", c.tokens);
    if (c.polishExists) dir.Write("pfKif.txt", "old contents\r\n");
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRPFX_BIN, c.keys, {}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Existence is asserted on its own, since two of the cases expect a file without contents and
    // the comparison alone might not tell that from a missing file.
    ASSERT_TRUE(dir.Exists("pfKif.txt"));
    EXPECT_EQ(dir.Read("pfKif.txt"), c.polish);
    if (c.polishExists) {
      ASSERT_FALSE(run.dumps.empty());
      EXPECT_EQ(Rows(run.dumps[0])[2], kOverwrite);
    }
  }
}

TEST(PipelineHeadless, ThePolishStageWritesItsDialogueIntoTheOutputFile) {
  e2e::TempDir dir;
  dir.Write("lexKif.txt", kExampleTokens);
  dir.Write("in.txt", "");
  const e2e::HeadlessRun run =
      e2e::RunHeadless(EXPRPFX_BIN, "kk", {"in.txt", "out.txt"}, dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The output file holds CP852 bytes, unlike the dumps, which are compared with the UTF-8
  // literals of this source. The blanks centre each title in 80 columns: (80 - 12) / 2 = 34 for
  // "Lengyelforma" and (80 - 30) / 2 = 25 for the file title.
  const std::string fileTitle(con::Cp852<"Lengyelforma -- file-megnyitás\r\n">);
  EXPECT_EQ(dir.Read("out.txt"), std::string(34, ' ') + "Lengyelforma\r\n" + std::string(25, ' ') +
                                     fileTitle + std::string(25, ' ') + fileTitle);
  EXPECT_EQ(dir.Read("pfKif.txt"), kExamplePolish);
}

// The exit code is 2 for a run-time error, as against 1 for giving up with Esc. Standard error
// must hold exactly one line, and that line must name the file concerned.
TEST(PipelineHeadless, ARunTimeErrorEndsWithItsNoticeAndOneLine) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string keys;
    const char* what;  // in the line on standard error
  };
  const Case cases[] = {
      {"an output file in a missing directory",
       {"in.txt", "nodir/out.txt"},
       "kkk",
       "nodir/out.txt"},
      {"a token file on a full disk", {"in.txt"}, "kkk", "lexKif.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    dir.Write("in.txt", "sin(x)+2*pi\r\n");
    // The token file leads to a device that is always full.
    ASSERT_EQ(symlink("/dev/full", dir.File("lexKif.txt").c_str()), 0);
    // The link to the full device is there in both cases, but in the first the output file fails
    // before the token file matters, so the one error line names nodir/out.txt.
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRLEX_BIN, c.keys, c.args, dir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.what), std::string::npos) << run.err;
    const std::vector<std::string> notices = Notices(run);
    ASSERT_FALSE(notices.empty());
    // The notices for the file arguments come earlier, so only the last one is compared.
    EXPECT_EQ(notices.back(), "Futási hiba történt!");
  }
}

TEST(PipelineHeadless, TheEndNoticeWritesItsLinesIntoTheOutputFile) {
  e2e::TempDir dir;
  dir.Write("in.txt", "x\r\n");
  ASSERT_EQ(symlink("/dev/full", dir.File("lexKif.txt").c_str()), 0);
  const e2e::HeadlessRun run =
      e2e::RunHeadless(EXPRLEX_BIN, "kkkk", {"in.txt", "out.txt"}, dir.path());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  // The expected end of out.txt in CP852: the notice, an empty line and the key prompt, with no
  // line end after the prompt.
  const std::string notice =
      std::string(27, ' ') + std::string(con::Cp852<"Futási hiba történt!\r\n\r\n">) +
      std::string(25, ' ') + std::string(con::Cp852<"Üssön le egy billentyűt!">);
  const std::string out = dir.Read("out.txt");
  // This must stop the test when out.txt is too short, because the subtraction in the next check
  // would otherwise wrap round and substr would throw.
  ASSERT_GE(out.size(), notice.size());
  EXPECT_EQ(out.substr(out.size() - notice.size()), notice);
  EXPECT_NE(out.find("1 (Valt) X"), std::string::npos) << "what was written before is kept";
}

// The failure is the same full device as above, but without file arguments the run shows no notice
// box; the exit code and the line on standard error are all that report it.
TEST(PipelineHeadless, WithoutArgumentsARunTimeErrorShowsNoNotice) {
  e2e::TempDir dir;
  ASSERT_EQ(symlink("/dev/full", dir.File("lexKif.txt").c_str()), 0);
  const e2e::HeadlessRun run = e2e::RunHeadless(EXPRLEX_BIN, "x\nk\n", {}, dir.path());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("lexKif.txt"), std::string::npos) << run.err;
  EXPECT_TRUE(Notices(run).empty());
}

// ---- Read errors, FIFOs, and token files replaced only whole ------------------------------------

// Reading /proc/self/mem at its start fails with EIO (nothing is mapped at address 0): a file name
// that leads there is a file whose reading fails.
void LinkToFailingReads(const e2e::TempDir& dir, const std::string& name) {
  // ASSERT_EQ returns from the function it stands in, so it needs a void function, and a failure
  // here ends only this helper while the calling test goes on.
  ASSERT_EQ(symlink("/proc/self/mem", dir.File(name).c_str()), 0);
}

// Lists the names directly in the directory, links included. They are sorted because
// directory_iterator gives no fixed order, and two listings are compared with ==.
std::vector<std::string> Names(const e2e::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PipelineHeadless, AFailedReadIsARunTimeErrorThatLeavesTheTokenFilesAlone) {
  struct Case {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    bool polishExists;
    std::string keys;
    const char* failing;  // the file whose reading fails
  };
  // One "k" answers the File-Input notice and the last one the error notice. The second case has
  // one more, for the warning about the existing pfKif.txt: its old contents must survive even
  // though a key has allowed the overwriting.
  const Case cases[] = {
      {"exprpfx reading lexKif.txt", EXPRPFX_BIN, {"in.txt"}, false, "kk", "lexKif.txt"},
      {"... over an existing pfKif.txt", EXPRPFX_BIN, {"in.txt"}, true, "kkk", "lexKif.txt"},
      {"exprlex reading its input file", EXPRLEX_BIN, {"mem.txt"}, false, "kk", "mem.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    dir.Write("in.txt", "");
    LinkToFailingReads(dir, c.failing);
    if (c.polishExists) dir.Write("pfKif.txt", "old\r\n");
    // Taken after the whole setup, so the link and any old pfKif.txt are in it. Any extra name
    // after the run, a leftover temporary file for example, makes the lists differ.
    const std::vector<std::string> before = Names(dir);
    const e2e::HeadlessRun run = e2e::RunHeadless(c.program, c.keys, c.args, dir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(std::string("reading ") + c.failing + ": Input/output error"),
              std::string::npos)
        << run.err;
    const std::vector<std::string> notices = Notices(run);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), "Futási hiba történt!");
    EXPECT_EQ(Names(dir), before) << "no token file is made, none is left half written";
    if (c.polishExists) {
      EXPECT_EQ(dir.Read("pfKif.txt"), "old\r\n");
    }
  }
}

// A plain blocking open of a FIFO waits until the other end is opened, which would hang the run.
// Here it has to fail at once and lead to the same dialogue as any file that cannot be opened.
TEST(PipelineHeadless, AFifoThatNobodyServesIsATokenFileThatCannotBeOpened) {
  struct Case {
    const char* name;
    const char* program;
    const char* fifo;
    std::string keys;
    std::vector<int> failureRows;  // rows of "A file nem nyitható meg:" in the last dump
  };
  // A FIFO that is to be written already exists, so the warning takes row 2, "k" accepts it, and
  // the failure follows in row 3. For reading there is no warning: the failure is in row 2, "k"
  // tries again, and the second failure is in row 4. Esc ends every case.
  const Case cases[] = {
      {"exprlex writing lexKif.txt", EXPRLEX_BIN, "lexKif.txt", "x+1\nk\x1b", {3}},
      {"exprpfx reading lexKif.txt", EXPRPFX_BIN, "lexKif.txt", "k\x1b", {2, 4}},
      {"exprpfx writing pfKif.txt", EXPRPFX_BIN, "pfKif.txt", "k\x1b", {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    // exprpfx needs a readable token file to get as far as pfKif.txt. Where lexKif.txt is itself
    // the FIFO, the name must stay free, since mkfifo fails on an existing one.
    if (std::string(c.fifo) != "lexKif.txt") dir.Write("lexKif.txt", kExampleTokens);
    ASSERT_EQ(mkfifo(dir.File(c.fifo).c_str(), 0600), 0);
    const e2e::HeadlessRun run = e2e::RunHeadless(c.program, c.keys, {}, dir.path());
    EXPECT_EQ(run.exitCode, 1) << "Esc at the dialogue; " << run.err;
    ASSERT_FALSE(run.dumps.empty());
    const std::vector<std::string> rows = Rows(run.dumps.back());
    for (const int row : c.failureRows) {
      EXPECT_EQ(rows[row], kCannotOpen) << row;
      EXPECT_EQ(rows[row + 1], kBadName) << row;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir.File(c.fifo))) << "the FIFO is left as it is";
    if (std::string(c.fifo) != "pfKif.txt") {
      EXPECT_FALSE(dir.Exists("pfKif.txt"));
    }
  }
}

// An output argument gets no retry dialogue, unlike a token file: the failed open ends the run
// with exit code 2. The error text is the C library's for ENXIO, which a non-blocking open for
// writing gives when the FIFO has no reader.
TEST(PipelineHeadless, AnOutputFifoThatNobodyReadsIsARunTimeError) {
  e2e::TempDir dir;
  dir.Write("in.txt", "x\r\n");
  ASSERT_EQ(mkfifo(dir.File("out.fifo").c_str(), 0600), 0);
  const e2e::HeadlessRun run =
      e2e::RunHeadless(EXPRLEX_BIN, "kkk", {"in.txt", "out.fifo"}, dir.path());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("out.fifo: No such device or address"), std::string::npos) << run.err;
  const std::vector<std::string> notices = Notices(run);
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back(), "Futási hiba történt!");
}

TEST(PipelineHeadless, FifosWithAProcessAtTheOtherEndWork) {
  // bash's process substitution: the pipe's other end is held by a process from the start.
  e2e::TempDir dir;
  dir.Write("in.txt", "sin(x)+2*pi\r\n");
  // With bash -c, the first argument after the command becomes $0, here the program. The status is
  // saved before `wait $!`, which would overwrite $?; the wait itself lets cat finish got.txt
  // before the test reads it.
  const e2e::HeadlessRun lex = e2e::RunHeadless(
      "/bin/bash", "kk\n",
      {"-c", "\"$0\" in.txt >(cat > got.txt); status=$?; wait $!; exit $status", EXPRLEX_BIN},
      dir.path());
  EXPECT_EQ(lex.exitCode, 0) << lex.err;
  EXPECT_EQ(dir.Read("got.txt"), Golden("exprlex_two_args_out.txt"));
  EXPECT_EQ(dir.Read("lexKif.txt"), kExampleTokens);

  // lexKif.txt leads to a pipe that a process writes the tokens into.
  dir.Write("tokens.txt", kExampleTokens);
  // The first run left a regular lexKif.txt, and symlink fails if the name is taken.
  ASSERT_TRUE(std::filesystem::remove(dir.File("lexKif.txt")));
  ASSERT_EQ(symlink("/dev/fd/3", dir.File("lexKif.txt").c_str()), 0);
  // exec puts the program in bash's place with descriptor 3 still open, so opening lexKif.txt
  // through /dev/fd/3 reaches the pipe that cat writes into.
  const e2e::HeadlessRun pfx = e2e::RunHeadless(
      "/bin/bash", "", {"-c", "exec \"$0\" 3< <(cat tokens.txt)", EXPRPFX_BIN}, dir.path());
  EXPECT_EQ(pfx.exitCode, 0) << pfx.err;
  EXPECT_EQ(dir.Read("pfKif.txt"), kExamplePolish);
}

}  // namespace
