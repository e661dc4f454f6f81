// Typed numbers: the next word of the standard input channel, converted.
#include "exprcalc/typed_input.h"

#include <string>

#include "console/console.h"

namespace calc {

namespace {

// The longest word a typed real or a typed integer may have; the rest of the word is cut.
constexpr std::size_t kRealWordMax = 64;
constexpr std::size_t kIntegerWordMax = 32;

// The next typed word. Exprcalc reads from the layer, where the end of input ends the program; a
// channel bound to a file would give empty words for ever, so its end ends the program alike.
std::string ReadWord(std::size_t max, con::LineHistory history) {
  std::string word = con::Input().ReadToken(max, history);
  if (word.empty() && con::Input().AtEnd()) con::EndProgram(con::kBreakExitCode);
  return word;
}

}  // namespace

bool ParseTypedWord(std::string_view word, r6::Real6& value) {
  r6::Real6 number;
  if (!r6::ParseTypedReal(word.substr(0, kRealWordMax), number)) return false;
  value = number;
  return true;
}

bool ParseTypedCountWord(std::string_view word, std::uint16_t& value) {
  std::int64_t number = 0;
  if (!r6::ParseTypedInteger(word.substr(0, kIntegerWordMax), 0, 65535, number)) return false;
  value = static_cast<std::uint16_t>(number);
  return true;
}

bool ParseCountWord(std::string_view word, std::uint32_t max, std::uint32_t& value) {
  std::int64_t number = 0;
  if (!r6::ParseTypedInteger(word.substr(0, kIntegerWordMax), 0, max, number)) return false;
  value = static_cast<std::uint32_t>(number);
  return true;
}

bool ReadTypedReal(r6::Real6& value, con::LineHistory history) {
  return ParseTypedWord(ReadWord(kRealWordMax, history), value);
}

bool ReadTypedCount(std::uint16_t& value) {
  return ParseTypedCountWord(ReadWord(kIntegerWordMax, con::LineHistory::lhBoundsAndCounts), value);
}

}  // namespace calc
