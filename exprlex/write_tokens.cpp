// Writing the tokens of the normalised expression to the token file and the screen.
#include "exprlex/write_tokens.h"

#include "console/console.h"
#include "console/page_text.h"
#include "exprlex/classify.h"
#include "exprlex/dialogue.h"

namespace exprlex {
namespace {

constexpr std::string_view kSplitTitle = con::Cp852<"Lengyelforma -- kifejezés-felbontás">;

}  // namespace

std::string FormatListingLine(LexKind kind, std::string_view token) {
  const auto index = static_cast<std::size_t>(kind);
  std::string line = std::to_string(LexKindCode[index]);
  line += " (";
  line += LexKindName[index];
  line += ") ";
  line += token;
  return line;
}

void WriteTokens(std::string_view expression, OutputFile& tokenFile) {
  ShowTitle(kSplitTitle, 0);
  if (expression.empty()) return;
  std::string_view rest = expression;
  for (bool more = true; more;) {
    const std::size_t blank = rest.find(' ');
    more = blank != std::string_view::npos;
    const std::string_view token = rest.substr(0, blank);
    rest = more ? rest.substr(blank + 1) : std::string_view{};

    const LexKind kind = ClassifyLexToken(token);
    WriteLexToken(tokenFile, MakeLexToken(kind, token));
    con::Output().WriteLine(FormatListingLine(kind, token));
  }
}

}  // namespace exprlex
