// exprcalc's expression line edited headless: the editing keys come as NUL and their scan code,
// and the line the calculator took shows in the echo row and the result of the key wait's dump.
#include <gtest/gtest.h>

#include <string>

#include "harness/headless.h"

namespace {

const std::string kLeft("\0K", 2), kRight("\0M", 2), kHome("\0G", 2), kEnd("\0O", 2),
    kDelete("\0S", 2), kUp("\0H", 2), kDown("\0P", 2);

TEST(ExprcalcLineEditorHeadless, EditingKeysGiveTheLineTheCalculatorTakes) {
  struct Case {
    const char* name;
    std::string keys;  // the passes' keys, each pass ending with its key wait's key
    std::string echo;  // the last pass's expression row
    std::string result;
  };
  const std::string atTheLimit = "1+1" + std::string(123, ' ');  // 126 characters
  const Case cases[] = {
      {"insert in the middle", "13+1" + kLeft + kLeft + kLeft + "2\rk", "123+1",
       "eredmény:=  1.2400000000E+02"},
      {"Delete at the end does nothing", "5*2" + kDelete + "\rk", "5*2",
       "eredmény:=  1.0000000000E+01"},
      {"Delete under the cursor", "55*2" + kHome + kDelete + "\rk", "5*2",
       "eredmény:=  1.0000000000E+01"},
      {"Home then typing", "+1" + kHome + "2\rk", "2+1", "eredmény:=  3.0000000000E+00"},
      {"End and Right after Home", "2*" + kHome + kRight + kEnd + "4\rk", "2*4",
       "eredmény:=  8.0000000000E+00"},
      {"Up recalls the last expression", "7*6\rk" + kUp + "\rk", "7*6",
       "eredmény:=  4.2000000000E+01"},
      {"Up twice, Down once", "1+1\rk2+2\rk" + kUp + kUp + kDown + "\rk", "2+2",
       "eredmény:=  4.0000000000E+00"},
      {"Down below the newest gives back the line typed", "9\rk8" + kUp + kDown + "\rk", "8",
       "eredmény:=  8.0000000000E+00"},
      {"at the limit typed characters are refused", atTheLimit + "+5\rk", "1+1",
       "eredmény:=  2.0000000000E+00"},
      {"typed o with double acute shows as o with circumflex",
       "2+3ő"
       "\b\rk",
       "2+3", "eredmény:=  5.0000000000E+00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, c.keys + "vege\r", {}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_GE(run.dumps.size(), 2u);
    const std::vector<std::string> rows = e2e::DumpRows(run.dumps[run.dumps.size() - 2]);
    EXPECT_EQ(e2e::FrameInner(rows[4]), "----> " + c.echo.substr(0, 72));
    std::string result;  // the result row, below the listings
    for (const std::string& row : rows) {
      if (e2e::FrameInner(row).rfind("eredm", 0) == 0) result = e2e::FrameInner(row);
    }
    EXPECT_EQ(result, c.result);
  }
}

TEST(ExprcalcLineEditorHeadless, TypedHungarianLettersTakeThePagesLetters) {
  e2e::TempDir dir;
  // The calculator refuses the letters, but its echo shows what it took.
  const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN,
                                                "őűŐŰ€\rk"
                                                "vege\r",
                                                {}, dir.path());
  ASSERT_GE(run.dumps.size(), 1u);
  EXPECT_EQ(e2e::FrameInner(e2e::DumpRows(run.dumps[0])[4]), "----> ôûÖÜ")
      << "the euro sign is refused";
}

}  // namespace
