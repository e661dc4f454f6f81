// Hints for what the checker's code alone does not name, where other calculators name it: a
// name used as a function that is none (sinn(x), tan(x)), and a number written with an exponent
// (1e3). Batch mode and the trace print a hint after the checker's message; the dialogue's
// screens keep to the message.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "exprcalc/error_code.h"
#include "exprcalc/pipeline.h"
#include "exprcalc/token.h"

namespace calc {

// Where a refused text stopped: the blank-free text (code page 437), the tokens accepted before
// the fault, where the last of them starts and where the scan stopped (0-based), and the code.
struct RefusedText {
  std::string_view text;
  const TokenList& accepted;
  std::size_t lastStart = 0;
  std::size_t stopPosition = 0;
  ErrorCode error{};
};

// The hint for a refused text in the messages' language (UTF-8), or nothing:
// - an opening parenthesis refused after a name: the name is no function, and the functions;
// - a name refused after a number, the name being E (or e) and digits, a sign allowed after the E:
//   an expression takes no exponent, and the number written without one (1e3: 1000 or 10^3).
std::optional<std::string> RefusalHint(const RefusedText& refused);
// The same for the refused compile of `text`.
std::optional<std::string> RefusalHint(std::string_view text, const CompiledExpression& compiled);

// The names of the functions, blank-separated, in the order of the token table.
std::string FunctionNames();

}  // namespace calc
