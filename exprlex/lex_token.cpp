// Building and writing the lines of the token files.
#include "exprlex/lex_token.h"

#include <array>

#include "console/console.h"
#include "exprlex/output_file.h"
#include "system/messages.h"

namespace exprlex {

LexToken MakeLexToken(LexKind kind, std::string_view text) {
  return LexToken{kind, std::string(text.substr(0, kLexTextMax))};
}

std::string FormatLexTokenLine(const LexToken& token) {
  std::string line(1, static_cast<char>('0' + LexKindCode[static_cast<std::size_t>(token.Kind)]));
  line += ' ';
  line += token.Text;
  return line;
}

void WriteLexToken(OutputFile& file, const LexToken& token) {
  // The line as FormatLexTokenLine makes it, in place for a Text of the usual length: a stage
  // writes one per token.
  std::array<char, 2 + kLexTextMax> line;
  const bool written = [&] {
    if (token.Text.size() > kLexTextMax) return file.WriteLine(FormatLexTokenLine(token));
    line[0] = static_cast<char>('0' + LexKindCode[static_cast<std::size_t>(token.Kind)]);
    line[1] = ' ';
    const std::size_t length = token.Text.copy(line.data() + 2, kLexTextMax);
    return file.WriteLine(std::string_view(line.data(), 2 + length));
  }();
  if (!written) {
    con::RunTimeError(con::FillMessage(con::MessageText("writing {1}"), {file.Name()}),
                      file.LastError());
  }
}

}  // namespace exprlex
