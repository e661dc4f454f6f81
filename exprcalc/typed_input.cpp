// Typed numbers: the next word of the standard input channel, converted.
#include "exprcalc/typed_input.h"

#include <string>

#include "console/console.h"

namespace calc {

namespace {

// The next typed word. Exprcalc reads from the layer, where the end of input ends the program; a
// channel bound to a file would give empty words for ever, so its end ends the program alike.
std::string ReadWord(std::size_t max, con::LineHistory history) {
  std::string word = con::Input().ReadToken(max, history);
  if (word.empty() && con::Input().AtEnd()) con::EndProgram(con::kBreakExitCode);
  return word;
}

}  // namespace

bool ReadTypedReal(r6::Real6& value, con::LineHistory history) {
  return ParseTypedWord(ReadWord(kRealWordMax, history), value);
}

bool ReadTypedCount(std::uint16_t& value) {
  return ParseTypedCountWord(ReadWord(kIntegerWordMax, con::LineHistory::lhBoundsAndCounts), value);
}

}  // namespace calc
