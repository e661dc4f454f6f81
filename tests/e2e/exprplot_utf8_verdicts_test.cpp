// Invalid UTF-8 on the command line gets the same verdict and the same words from exprcalc's
// expression and exprplot's title: one decoder, one text per fault (the keys' part is a unit test
// over the same rows).
#include <gtest/gtest.h>

#include <string>

#include "console/codepage.h"
#include "harness/headless.h"
#include "tests/support/invalid_utf8.h"

namespace {

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

std::string FaultWords(const testsupport::InvalidUtf8Case& c) {
  return " is not valid UTF-8: " + std::string(con::Utf8FaultText(c.fault)) + " at byte " +
         std::to_string(c.byte);
}

TEST(Utf8Verdicts, TheExpressionAndTheTitleTellEachFaultAlike) {
  for (const testsupport::InvalidUtf8Case& c : testsupport::kInvalidUtf8Cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    const e2e::HeadlessRun calc = e2e::RunHeadless(EXPRCALC_BIN, "", {"-e", c.text}, dir.path());
    EXPECT_EQ(calc.exitCode, 64);
    EXPECT_EQ(calc.out, "");
    EXPECT_EQ(FirstLine(calc.err), "exprcalc: the expression" + FaultWords(c));
    const e2e::HeadlessRun plot =
        e2e::RunHeadless(EXPRPLOT_BIN, "", {"--svg", "ki.svg", "--title", c.text}, dir.path());
    EXPECT_EQ(plot.exitCode, 64);
    EXPECT_EQ(plot.out, "");
    EXPECT_EQ(FirstLine(plot.err), "exprplot: --title" + FaultWords(c));
    EXPECT_FALSE(dir.Exists("ki.svg"));
  }
}

}  // namespace
