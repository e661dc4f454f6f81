// The compile watching nothing.
#include "exprcalc/pipeline.h"

namespace calc {

CompiledExpression CompileExpression(std::string_view text) {
  // A named object, because the template's non-const reference cannot bind to a temporary.
  NoCompileWatch watch;
  return CompileExpression(text, watch);
}

void CompileExpression(std::string_view text, CompiledExpression& compiled) {
  NoCompileWatch watch;
  // Three arguments select the header's template, so this overload does not call itself.
  CompileExpression(text, watch, compiled);
}

}  // namespace calc
