// The trace of one expression for the command line: the scanner's tokens, every step of the
// conversion with the operator stack and the output, the Polish form before and after the
// parameters, and every step of the evaluation with the value stack. The steps are recorded by
// observers of the conversion and the evaluation the calculator itself runs, and printed as
// aligned text or as one JSON object (UTF-8 both).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "exprcalc/convert.h"
#include "exprcalc/error_code.h"
#include "exprcalc/evaluate.h"
#include "exprcalc/token.h"
#include "real6/real6.h"

namespace calc {

// One step of the conversion: the token of the scanner's list (none: the end of the list), its
// moves ("output", "push", "pop X" for each waiting token popped, "discard ( )" for the
// parentheses of a close), and the stack (bottom to top) and the output after it.
struct ConversionStep {
  std::optional<Token> token;
  std::vector<std::string> actions;
  std::vector<Token> stack;
  std::vector<Token> output;
};

// One step of the evaluation: the Polish token and the value stack (bottom to top) after it.
struct EvaluationStep {
  Token token;
  std::vector<r6::Real6> stack;
};

struct ExpressionTrace {
  std::string text;  // the blank-free text, code page 437
  TokenList tokens;  // the scanner's list; for a refused text, the tokens accepted before
  std::optional<ErrorCode> error;  // a refused text: its code, and where the scanner stopped
  std::size_t stopPosition = 0;
  std::vector<ConversionStep> conversion;
  TokenList converted;  // the Polish form as the conversion made it
  TokenList polish;     // the same with the parameters' values in place of their names
  r6::Real6 x;
  r6::Real6 y;
  std::vector<EvaluationStep> evaluation;
  EvalResult result;
};

// Records the conversion of `tokens` into `steps`.
class ConversionRecorder final : public ConversionObserver {
 public:
  ConversionRecorder(const TokenList& tokens, std::vector<ConversionStep>& steps)
      : tokens_(tokens), steps_(steps) {}

  void Output(const Token& token) override;
  void Push(const Token& token) override;
  void Pop(const Token& token) override;
  void Discard(const Token& token) override;
  void StepDone(std::size_t index, std::span<const Token> stack, const TokenList& output) override;

 private:
  const TokenList& tokens_;
  std::vector<ConversionStep>& steps_;
  std::vector<std::string> actions_;
};

// Records the evaluation of `polish` into `steps`.
class EvaluationRecorder final : public EvaluationObserver {
 public:
  EvaluationRecorder(const TokenList& polish, std::vector<EvaluationStep>& steps)
      : polish_(polish), steps_(steps) {}

  void StepDone(std::size_t index, std::span<const r6::Real6> stack) override;

 private:
  const TokenList& polish_;
  std::vector<EvaluationStep>& steps_;
};

// The caret's column for a refused text: 1-based in the blank-free text, one past its end for
// the closing checks; nothing for the empty text.
std::optional<std::size_t> ErrorColumn(const ExpressionTrace& trace);

// The 1-based number of the Polish token that raised the evaluation's fault; nothing when it was
// raised at the end (not exactly one value left) or there is no fault.
std::optional<std::size_t> FaultStep(const ExpressionTrace& trace);

// The trace as aligned text with English headings, and as one line of JSON; each ends in a line
// end.
std::string FormatTraceText(const ExpressionTrace& trace);
std::string FormatTraceJson(const ExpressionTrace& trace);

}  // namespace calc
