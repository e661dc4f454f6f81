// The calculator's pipeline: one call compiles an expression (scans and checks it, builds its
// Polish form, collects its names), the one place that sequences those steps. The dialogue, the
// batch run and its trace, the benchmarks, the fuzz target and the tests all compile through it;
// what follows (the parameters' values, the evaluation or tabulation) is each caller's own.
#pragma once

#include <optional>
#include <string_view>

#include "exprcalc/convert.h"
#include "exprcalc/error_code.h"
#include "exprcalc/formula.h"
#include "exprcalc/names.h"
#include "exprcalc/scanner.h"
#include "exprcalc/token.h"

namespace calc {

struct CompiledExpression {
  TokenList tokens;   // the scanner's list; for a refused text, the tokens accepted before
  ScanPlaces places;  // where each token starts, and where a refused text's scan stopped
  std::optional<ErrorCode> error;  // a refused text: the checker's code
  Formula formula;  // an accepted text: its Polish form and its names (no values yet)

  bool Accepted() const { return !error; }
};

// The plain compile watches nothing. A compile watch has the calls of a conversion watch
// (convert.h) and ScanDone(compiled) when the scan is done, accepted or not (the tokens, their
// places and the error are then set).
struct NoCompileWatch : NoConversionWatch {
  void ScanDone(const CompiledExpression&) {}
};

// Compiles the blank-free `text` (code page 437) into `compiled`, telling `watch` the scan and
// every move and step of the conversion. Every part of `compiled` that a compile sets is set
// anew (the lists up to their counts), so that one object can take compile after compile without
// being cleared: a loop over many texts keeps one.
template <typename Watch>
void CompileExpression(std::string_view text, Watch& watch, CompiledExpression& compiled) {
  ErrorCode code{};
  compiled.error.reset();
  compiled.formula.polish.count = 0;
  compiled.formula.vars.nameCount = 0;
  compiled.formula.vars.independentCount = 0;
  if (!ScanExpression(text, compiled.tokens, code, compiled.places)) compiled.error = code;
  watch.ScanDone(compiled);
  if (compiled.error) return;
  BuildPolishForm(compiled.tokens, watch, compiled.formula.polish);
  CollectNames(compiled.formula);
}

template <typename Watch>
CompiledExpression CompileExpression(std::string_view text, Watch& watch) {
  CompiledExpression compiled;
  CompileExpression(text, watch, compiled);
  return compiled;
}

// CompileExpression watching nothing.
CompiledExpression CompileExpression(std::string_view text);
void CompileExpression(std::string_view text, CompiledExpression& compiled);

}  // namespace calc
