// Whole passes of the calculator's loop over the in-process console: the screen at the key wait
// (the dump the headless backend writes there), the result and error lines, and the end word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "exprcalc/pass.h"
#include "exprcalc/scanner.h"
#include "tests/exprcalc/ui_support.h"

namespace calc {
namespace {

// The rows (1-based) of the last dump written so far; empty when there is none.
std::vector<std::string> LastDumpRows() {
  const std::string& log = con::DumpLog();
  if (log.empty()) return {};
  const std::size_t end =
      log.rfind("\n\f\n") != std::string::npos ? log.rfind("\n\f\n") : log.size();
  std::size_t start = log.rfind("\f\n", end - 1);
  start = start == std::string::npos ? 0 : start + 2;
  std::vector<std::string> rows{""};  // rows[0] unused: rows are 1-based
  std::size_t at = start;
  while (at <= end && rows.size() <= con::kRows) {
    const std::size_t next = log.find('\n', at);
    rows.push_back(log.substr(at, next - at));
    at = next + 1;
  }
  return rows;
}

bool Contains(const std::vector<std::string>& rows, const std::string& text) {
  for (const std::string& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(Pass, ResultAndErrorLines) {
  EXPECT_EQ(uitest::Utf8(ResultLine({r6::FromInteger(5), EvalFault::efNone})),
            "eredmény:=  5.0000000000E+00");
  EXPECT_EQ(uitest::Utf8(ResultLine({r6::FromInteger(-2), EvalFault::efNone})),
            "eredmény:= -2.0000000000E+00");
  EXPECT_EQ(uitest::Utf8(ResultLine({r6::Real6{}, EvalFault::efDivisionByZero})),
            "eredmény:= Nullával való osztás!");
  EXPECT_EQ(uitest::Utf8(ErrorLine("2,5", ErrorCode::ecForbiddenCharacter)),
            "Hibás kifejezés:  2,5  <--Nem megengedett jel van a kifejezésben!");
  EXPECT_EQ(uitest::Utf8(ErrorLine("", ErrorCode::ecEmptyExpression)),
            "Hibás kifejezés:    <--Ez egy üres kifejezés!");
}

TEST(Pass, EachPassEndsWithTheKeyWaitAndAClearedScreen) {
  struct Case {
    const char* name;
    std::string keys;
    std::string line;  // a line of the screen at the key wait
  };
  const Case cases[] = {
      {"a value", "2+3\rk", "║eredmény:=  5.0000000000E+00"},
      {"PI", "pi\rk", "║eredmény:=  3.1415926536E+00"},
      {"a fault in place of the value", "1/0\rk", "║eredmény:= Nullával való osztás!"},
      {"a root of a negative value", "SQRT(-4)\rk", "║eredmény:= Negatív szám négyzetgyöke!"},
      {"an empty line", "\rk", "║Hibás kifejezés:    <--Ez egy üres kifejezés!"},
      {"a rejected expression, blank-free", "2 + * 3\rk",
       "║Hibás kifejezés:  2+*3  <--Rossz helyen áll az operátor!"},
      {"the end word in capitals is a parameter", "VEGE\r4\rk", "║eredmény:=  4.0000000000E+00"},
      {"a tabulation", "x\r0\r1\r2\rk", "║f( 1.00)=  1.0000000000E+00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con::StartInProcess(con::CodePage::cp437, c.keys);
    StartCalculator();
    EXPECT_TRUE(RunPass());
    const std::vector<std::string> rows = LastDumpRows();
    ASSERT_EQ(rows.size(), 26u) << con::DumpLog();
    EXPECT_TRUE(Contains(rows, c.line)) << con::DumpLog();
    EXPECT_EQ(rows[25], std::string(24, ' ') + "Nyomjon meg egy billentyût!");
    EXPECT_EQ(rows[24].substr(0, 3), "╚");
    for (int row = 1; row <= con::kRows; ++row) {
      EXPECT_EQ(con::RowText(row), std::string(80, ' ')) << "row " << row << " after the key";
    }
  }
}

// A cursor key at the key wait is taken whole: its second code is no key for what follows.
TEST(Pass, TheKeyWaitTakesAnExtendedKeyWhole) {
  con::StartInProcess(con::CodePage::cp437, std::string("2+3\r\0Hx", 7));
  StartCalculator();
  EXPECT_TRUE(RunPass());
  EXPECT_EQ(con::ReadKeyCode(), 'x');
}

TEST(Pass, TheEndWordEndsThePassAtOnce) {
  for (const std::string keys : {"vege\r", " v e g e\r"}) {
    SCOPED_TRACE(keys);
    con::StartInProcess(con::CodePage::cp437, keys);
    StartCalculator();
    EXPECT_FALSE(RunPass());
    EXPECT_EQ(con::DumpLog(), "") << "no key wait";
  }
}

TEST(Pass, TheLoopRunsPassesUntilTheEndWordAndClearsTheScreen) {
  con::StartInProcess(con::CodePage::cp437, "2+3\rk\rkvege\r");
  StartCalculator();
  RunCalculator();
  EXPECT_EQ(con::DumpLog().find("Ez egy üres kifejezés!") != std::string::npos, true);
  for (int row = 1; row <= con::kRows; ++row) EXPECT_EQ(con::RowText(row), std::string(80, ' '));
}

}  // namespace
}  // namespace calc
