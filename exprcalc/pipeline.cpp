// The compile watching nothing.
#include "exprcalc/pipeline.h"

namespace calc {

CompiledExpression CompileExpression(std::string_view text) {
  NoCompileWatch watch;
  return CompileExpression(text, watch);
}

}  // namespace calc
