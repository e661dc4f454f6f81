// Building and writing the lines of the token files.
#include "exprlex/lex_token.h"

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
  if (!file.WriteLine(FormatLexTokenLine(token))) {
    con::RunTimeError(con::FillMessage(con::MessageText("writing {1}"), {file.Name()}),
                      file.LastError());
  }
}

}  // namespace exprlex
