// Fuzz target: normalising any typed line. The result stays within the text limit, is upper-case,
// has single blanks only between pieces, and normalising it again changes nothing (where no cut
// at the limit can interfere).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exprlex/normalise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::string normal = exprlex::NormaliseExpression(line);

  if (normal.size() > exprlex::kExpressionMax) std::abort();
  if (!normal.empty() && (normal.front() == ' ' || normal.back() == ' ')) std::abort();
  if (normal.find("  ") != std::string::npos) std::abort();
  for (const char byte : normal) {
    if (byte >= 'a' && byte <= 'z') std::abort();
  }
  // Each pass at most triples a text, so one of up to a third of the limit is never cut.
  if (normal.size() <= exprlex::kExpressionMax / 3 &&
      exprlex::NormaliseExpression(normal) != normal) {
    std::abort();
  }
  return 0;
}
