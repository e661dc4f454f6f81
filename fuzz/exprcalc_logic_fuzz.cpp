// Feeds lines through the calculator's pipeline (scanner, checker, conversion, names) and its
// evaluator. A
// rejected line must give an error code with a message; an accepted one a well-formed Polish form
// that evaluates to a value or to one of the arithmetic faults, never to a malformed-form fault. An
// input whose first byte is even is the line itself; an odd one drives a generator of well-formed
// expressions, which the scanner must accept unless they outgrow the token list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "exprcalc/evaluate.h"
#include "exprcalc/names.h"
#include "exprcalc/pipeline.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Gives the input's bytes one by one; past the end a byte that ends every choice below.
struct ByteSource {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t next = 0;
  unsigned Next() { return next < size ? data[next++] : 1; }
};

constexpr const char* kNumbers[] = {"2", "0", ".5", "10", "3.25", "PI", "EE", "RANDOM", "1000000"};
constexpr const char* kNames[] = {"X", "Y", "A", "alphabeta", "x", "Bb"};
constexpr const char* kFunctions[] = {"ABS", "ARCTAN", "COS", "EXP",  "FRAC", "INT",
                                      "LN",  "ROUND",  "SQR", "SQRT", "SIN",  "TRUNC"};
constexpr const char kOperators[] = "+-*/^";

void GenerateExpression(ByteSource& source, std::string& out, int depth);

// operand := number | name | "-" operand | function "(" expression ")" | "(" expression ")"
void GenerateOperand(ByteSource& source, std::string& out, int depth) {
  const unsigned choice = depth > 6 ? source.Next() % 2 : source.Next() % 6;
  const unsigned pick = source.Next();
  switch (choice) {
    case 0:
      out += kNumbers[pick % std::size(kNumbers)];
      break;
    case 1:
      out += kNames[pick % std::size(kNames)];
      break;
    case 2:
      // Two minus signs may not stand in a row: after a subtraction the negation is wrapped.
      if (!out.empty() && out.back() == '-') {
        out += "(-";
        GenerateOperand(source, out, depth + 1);
        out += ')';
      } else {
        out += '-';
        GenerateOperand(source, out, depth + 1);
      }
      break;
    case 3:
      out += kFunctions[pick % std::size(kFunctions)];
      out += '(';
      GenerateExpression(source, out, depth + 1);
      out += ')';
      break;
    default:
      out += '(';
      GenerateExpression(source, out, depth + 1);
      out += ')';
      break;
  }
}

// expression := operand { operator operand }
void GenerateExpression(ByteSource& source, std::string& out, int depth) {
  GenerateOperand(source, out, depth);
  for (unsigned b = source.Next(); b % 3 == 0 && out.size() < 400; b = source.Next()) {
    out += kOperators[(b / 3) % 5];
    GenerateOperand(source, out, depth);
  }
}

void CheckAccepted(calc::CompiledExpression& compiled) {
  const calc::TokenList& tokens = compiled.tokens;
  std::size_t parens = 0;
  for (std::size_t i = 0; i < tokens.count; ++i) {
    if (tokens.items[i].kind == calc::TokenKind::tkParen) ++parens;
  }
  calc::Formula& formula = compiled.formula;
  Require(formula.polish.count == tokens.count - parens);
  Require(formula.vars.nameCount <= calc::kMaxNames);
  Require(formula.vars.independentCount <= 2);
  for (std::size_t i = 0; i < formula.vars.nameCount; ++i) {
    formula.vars.entries[i].value = r6::FromInteger(static_cast<std::int64_t>(i) - 3);
  }
  calc::SubstituteParameters(formula);

  const r6::Real6 points[] = {r6::FromInteger(0), r6::FromDouble(0.75).value, r6::FromInteger(-3)};
  for (const r6::Real6 x : points) {
    const calc::EvalResult result = calc::Evaluate(formula, x, r6::FromDouble(-1.5).value);
    Require(result.fault != calc::EvalFault::efBadPolishForm);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool generated = data[0] % 2 == 1;
  std::string text;
  if (generated) {
    ByteSource source{data + 1, size - 1};
    GenerateExpression(source, text, 0);
  } else {
    // The main loop hands over the line with every blank removed; lines past the line editor's
    // 126 characters are tried too, for the list's capacity.
    for (std::size_t i = 1; i < size && i < 512; ++i) {
      if (data[i] != ' ') text.push_back(static_cast<char>(data[i]));
    }
  }
  calc::CompiledExpression compiled = calc::CompileExpression(text);
  Require(compiled.tokens.count <= calc::kMaxTokens);
  if (!compiled.Accepted()) {
    const calc::ErrorCode code = *compiled.error;
    if (generated) {
      Require(code == calc::kTooManyTokensErrorCode && compiled.tokens.count == calc::kMaxTokens);
    }
    Require(static_cast<std::size_t>(code) < calc::kErrorCodeCount);
    Require(!calc::ErrorMessage(code).empty());
    return 0;
  }
  CheckAccepted(compiled);
  return 0;
}
