// Typed words converted to numbers, as the number dialogues take them. Apart from the reading of
// the words (typed_input.cpp), so that what converts command-line words needs no console.
#include <cstdint>
#include <string_view>

#include "exprcalc/typed_input.h"
#include "real6/real6.h"

namespace calc {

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

}  // namespace calc
