// The plain conversion to Polish form: the walk of convert.h watching nothing.
#include "exprcalc/convert.h"

namespace calc {

TokenList BuildPolishForm(const TokenList& tokens) {
  NoConversionWatch watch;
  return BuildPolishForm(tokens, watch);
}

}  // namespace calc
