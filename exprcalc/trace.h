// The trace of one expression for the command line: the scanner's tokens with their columns,
// every step of the conversion with its rule, the operator stack and the output, the Polish form
// before and after the parameters, and every step of the evaluation with the value stack. The
// steps are recorded by watches of the conversion and the evaluation the calculator itself runs
// (the batch run attaches them), and printed as aligned text, as one JSON object or as an HTML
// page over that object (UTF-8 all).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exprcalc/convert.h"
#include "exprcalc/error_code.h"
#include "exprcalc/evaluate.h"
#include "exprcalc/evaluate_walk.h"
#include "exprcalc/pipeline.h"
#include "exprcalc/token.h"
#include "real6/real6.h"

namespace calc {

// One step of the conversion: the token of the scanner's list (none: the end of the list), the
// rule it followed, its moves ("output", "push", "pop X" for each waiting token popped, "discard
// ( )" for the parentheses of a close), and the stack (bottom to top) and the output after it.
// The output only grows, so that after each step it is the first outputCount tokens of the
// finished Polish form (ExpressionTrace::converted); a recorder that keeps outputs copies them
// into `output` too.
struct ConversionStep {
  std::optional<Token> token;
  std::size_t column = 0;  // the token's, 1-based; 0 for the end
  ConversionRule rule = ConversionRule::crOutput;
  std::vector<std::string> moves;
  std::vector<Token> stack;
  std::vector<Token> output;
  std::size_t outputCount = 0;
};

// One step of the evaluation: the Polish token and the value stack (bottom to top) after it.
struct EvaluationStep {
  Token token;
  std::vector<r6::Real6> stack;
};

// What followed the traced point of a tabulation.
struct TabulationSummary {
  std::size_t points = 0;  // every point, the traced one included
  std::string workFile;    // the file written; empty: none
};

struct ExpressionTrace {
  std::string text;  // the blank-free text, code page 437
  TokenList tokens;  // the scanner's list; for a refused text, the tokens accepted before
  std::vector<std::size_t> columns;  // of each token, 1-based in the text
  std::optional<ErrorCode> error;    // a refused text: its code, and where the scanner stopped
  std::size_t stopPosition = 0;
  std::optional<std::string> refusal;  // a text the batch rules refuse: the message (UTF-8)
  std::vector<ConversionStep> conversion;
  TokenList converted;               // the Polish form as the conversion made it
  TokenList polish;                  // the same with the parameters' values in place of their names
  std::vector<std::string> listing;  // the two listing lines of -p (UTF-8), when asked for
  r6::Real6 x;
  r6::Real6 y;
  std::vector<EvaluationStep> evaluation;
  EvalResult result;
  std::optional<TabulationSummary> tabulation;
};

// Records a compile into the trace: the scan's tokens, their columns and the error, then every
// step of the conversion and the Polish form it makes. A compile watch (pipeline.h). Without
// `keepOutputs` the steps have their output's count alone (enough for the JSON form, which reads
// the outputs from the Polish form), so that a long trace does not hold every output whole.
class TraceRecorder {
 public:
  explicit TraceRecorder(ExpressionTrace& trace, bool keepOutputs = true)
      : trace_(trace), keepOutputs_(keepOutputs) {}

  void ScanDone(const CompiledExpression& compiled);
  void Output(const Token& token);
  void Push(const Token& token);
  void Pop(const Token& token);
  void Discard(const Token& token);
  void StepDone(std::size_t index, ConversionRule rule, const OperatorStack& stack,
                const TokenList& output);

 private:
  ExpressionTrace& trace_;
  bool keepOutputs_;
  std::vector<std::string> moves_;
};

// Records the evaluation of trace.polish into trace.evaluation: an evaluation watch
// (evaluate_walk.h).
class EvaluationRecorder {
 public:
  explicit EvaluationRecorder(ExpressionTrace& trace) : trace_(trace) {}

  void StepDone(std::size_t index, const ValueStackView& stack);

 private:
  ExpressionTrace& trace_;
};

// A token as the trace's steps show it (code page 437): a number in the fixed form with 2
// decimals without its leading blanks, any other token by its text.
std::string ShownTokenText(const Token& token);

// The name of a rule in both trace forms, e.g. "popped-by-priority".
std::string_view RuleName(ConversionRule rule);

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

// The trace as one self-contained HTML page that steps through it (console/trace_page.h).
std::string FormatTraceHtml(const ExpressionTrace& trace);

// The JSON line of a text refused before it could be read as an expression (not UTF-8, too long,
// a character the calculator cannot take): `message` as its error.
std::string FormatRefusalJson(std::string_view message);

}  // namespace calc
