// Number text of any bytes: the readers must stay inside their input, and what they accept must
// be a well-formed Real6 whose 17-character text reads back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "real6/real6.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckWellFormed(r6::Real6 v) {
  if (v.IsZero()) {
    Check(v.exponent == 0 && !v.negative);
    return;
  }
  Check(v.significand >> r6::kFractionBits == 1 && v.exponent >= r6::kMinExponent &&
        v.exponent <= r6::kMaxExponent);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so that a read past the end is caught.
  const std::vector<char> bytes(data, data + size);
  const std::string_view text(bytes.data(), bytes.size());

  const r6::ParseResult number = r6::ParseNumber(text);
  if (number.ok) {
    CheckWellFormed(number.value);
    const std::string printed = r6::FormatScientific(number.value, r6::kScientificWidth);
    Check(printed.size() == static_cast<std::size_t>(r6::kScientificWidth));
    Check(r6::ParseNumber(printed).ok);
    Check(r6::FormatFixed(number.value, 5, 2).size() >= 4);
  } else {
    Check(number.value.IsZero());
    Check(number.errorPosition >= 1 && number.errorPosition <= size + 1);
  }

  r6::Real6 real;
  if (r6::ParseTypedReal(text, real)) CheckWellFormed(real);
  std::int64_t integer = 0;
  if (r6::ParseTypedInteger(text, 0, 65535, integer)) Check(integer >= 0 && integer <= 65535);
  return 0;
}
