// Fuzz target: reading any bytes as a token file and converting them to Polish form. Every line
// written is a code digit 0..3, a blank, at most nine characters other than CR and LF, and CR LF;
// nothing crashes or overruns, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exprlex/stage_shared.h"
#include "exprpfx/convert.h"

namespace {

bool WellFormed(const std::string& line) {
  if (line.size() < 4 || line.size() > 2 + exprlex::kLexTextMax + 2) return false;
  if (line[0] < '0' || line[0] > '3' || line[1] != ' ') return false;
  const std::string_view text(line.data() + 2, line.size() - 4);
  if (text.find_first_of("\r\n") != std::string_view::npos) return false;
  return line.compare(line.size() - 2, 2, "\r\n") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  exprlex::MemorySource source{std::string_view(reinterpret_cast<const char*>(data), size)};
  exprpfx::ConvertTokens(source, [](const exprlex::LexToken& token) {
    if (!WellFormed(exprlex::FormatLexTokenLine(token) + "\r\n")) std::abort();
  });
  return 0;
}
