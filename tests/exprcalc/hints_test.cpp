// The hints after a refused text: a name used as a function, a number with an exponent; none
// where the code says it all.
#include "exprcalc/hints.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "exprcalc/pipeline.h"
#include "tests/support/english_messages.h"

namespace calc {
namespace {

const bool kEnglish = testsupport::PinEnglishMessages();

// The hint for a text the checker refuses; "accepted" for one it takes.
std::optional<std::string> HintFor(std::string_view text) {
  const CompiledExpression compiled = CompileExpression(text);
  if (compiled.Accepted()) return "accepted";
  return RefusalHint(text, compiled);
}

TEST(RefusalHint, NamesWhatOtherCalculatorsName) {
  ASSERT_TRUE(kEnglish);
  const std::string functions =
      "; the functions are ABS ARCTAN COS EXP FRAC INT LN ROUND SQR SQRT SIN TRUNC";
  struct Row {
    const char* text;
    std::optional<std::string> hint;
  };
  const Row rows[] = {
      {"sinn(x)", "sinn is no function" + functions},
      {"tan(x)", "tan is no function" + functions},
      {"log(10)", "log is no function" + functions},
      {"arcsin(1)", "arcsin is no function" + functions},
      {"2*Foo(1)+1", "Foo is no function" + functions},
      {"a(x)", "a is no function" + functions},
      {"1e3", "an expression takes no exponent: write 1e3 as 1000 or 10^3"},
      {"x+1E3", "an expression takes no exponent: write 1E3 as 1000 or 10^3"},
      {"2.5e3", "an expression takes no exponent: write 2.5e3 as 2500 or 2.5*10^3"},
      {"1e-3", "an expression takes no exponent: write 1e-3 as 0.001 or 10^(-3)"},
      {"0.5e+2", "an expression takes no exponent: write 0.5e+2 as 50 or 0.5*10^2"},
      {"12.50e1", "an expression takes no exponent: write 12.50e1 as 125 or 12.50*10^1"},
      {"1e0", "an expression takes no exponent: write 1e0 as 1 or 10^0"},
      {"1e30", "an expression takes no exponent: write 1e30 as 10^30"},
      // The code names these faults as they are.
      {"sin(", std::nullopt},
      {"1+", std::nullopt},
      {"1e", std::nullopt},
      {"1ex", std::nullopt},
      {"2x", std::nullopt},
      {"(1)(2)", std::nullopt},
      {"sin(x)", "accepted"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(HintFor(row.text), row.hint);
  }
}

}  // namespace
}  // namespace calc
