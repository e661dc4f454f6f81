// Helpers shared by the tests of the scanner, checker, conversion, names and evaluator.
#pragma once

#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "exprcalc/convert.h"
#include "exprcalc/error_code.h"
#include "exprcalc/evaluate.h"
#include "exprcalc/names.h"
#include "exprcalc/pipeline.h"
#include "exprcalc/scanner.h"
#include "exprcalc/token.h"
#include "real6/real6.h"

namespace calc {

// Error codes in test messages by their number.
inline void PrintTo(ErrorCode code, std::ostream* os) {
  *os << static_cast<int>(code);
}

}  // namespace calc

namespace calc::testing {

// The tokens of a list, blank-separated: numbers by their shortest double text, every other
// token by its text.
inline std::string TokensText(const TokenList& list) {
  std::string out;
  for (std::size_t i = 0; i < list.count; ++i) {
    const Token& token = list.items[i];
    if (!out.empty()) out += ' ';
    if (token.kind == TokenKind::tkNumber) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.12g", r6::ToDouble(token.value));
      out += buffer;
    } else {
      out += token.text.view();
    }
  }
  return out;
}

// The kinds of a list as letters: N number, O operator, M name, P parenthesis.
inline std::string KindsText(const TokenList& list) {
  std::string out;
  for (std::size_t i = 0; i < list.count; ++i) out += "NOMP"[static_cast<int>(list.items[i].kind)];
  return out;
}

// Scans text that must be accepted; a rejection shows as a test failure at the caller.
inline TokenList ScanAccepted(std::string_view text) {
  TokenList tokens;
  ErrorCode code{};
  const bool ok = ScanExpression(text, tokens, code);
  EXPECT_TRUE(ok) << "rejected with code " << static_cast<int>(code);
  return tokens;
}

// The Polish form of an accepted text with its names collected (no parameter dialogue).
inline Formula PolishOf(std::string_view text) {
  const CompiledExpression compiled = CompileExpression(text);
  EXPECT_TRUE(compiled.Accepted())
      << text << " rejected with code " << static_cast<int>(compiled.error.value_or(ErrorCode{}));
  return compiled.formula;
}

inline r6::Real6 R(double d) {
  return r6::FromDouble(d).value;
}

// An expression the checker accepts: operands, the operators, the unary minus, parentheses and
// every function, nested to `depth`.
inline std::string RandomExpression(std::mt19937& random, int depth) {
  static const char* const kOperands[] = {"X", "Y", "2", "0.5", "3.25", "PI", "10", "0"};
  static const char* const kFunctions[] = {"ABS", "ARCTAN", "COS", "EXP",  "FRAC", "INT",
                                           "LN",  "ROUND",  "SQR", "SQRT", "SIN",  "TRUNC"};
  static const char* const kOperators[] = {"+", "-", "*", "/", "^"};
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  switch (depth <= 0 ? 0 : pick(5)) {
    case 0:
    case 1:
      return kOperands[pick(8)];
    case 2:
      return RandomExpression(random, depth - 1) + kOperators[pick(5)] +
             RandomExpression(random, depth - 1);
    case 3:
      return std::string(kFunctions[pick(12)]) + "(" + RandomExpression(random, depth - 1) + ")";
    default:
      return pick(2) ? "-" + std::string(kOperands[pick(8)])
                     : "(" + RandomExpression(random, depth - 1) + ")";
  }
}

}  // namespace calc::testing
