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

// Compiles the blank-free `text` (code page 437), telling `watch` the scan and every move and
// step of the conversion.
template <typename Watch>
CompiledExpression CompileExpression(std::string_view text, Watch& watch) {
  CompiledExpression compiled;
  ErrorCode code{};
  if (!ScanExpression(text, compiled.tokens, code, compiled.places)) compiled.error = code;
  watch.ScanDone(compiled);
  if (compiled.error) return compiled;
  compiled.formula.polish = BuildPolishForm(compiled.tokens, watch);
  CollectNames(compiled.formula);
  return compiled;
}

// CompileExpression watching nothing.
CompiledExpression CompileExpression(std::string_view text);

}  // namespace calc
