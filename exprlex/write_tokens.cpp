// Writing the tokens of the normalised expression to the token file and the screen.
#include "exprlex/write_tokens.h"

#include <array>

#include "console/console.h"
#include "console/page_text.h"
#include "exprlex/classify.h"
#include "exprlex/dialogue.h"

namespace exprlex {
namespace {

using SplitTitleText =
    con::Cp852Text<"Lengyelforma -- kifejezés-felbontás", "Polish form -- tokenising">;

// The kinds' names in the English listing, each in its Hungarian name's place (LexKindName).
constexpr std::array<std::string_view, 4> kEnglishKindName{"Num", "Var", "Op", "End"};
// The lambda runs at compile time, so a longer English name stops the build. Op with 2 characters
// fits the place of Muv with 3.
static_assert(
    [] {
      for (std::size_t kind = 0; kind < LexKindName.size(); ++kind) {
        if (kEnglishKindName[kind].size() > LexKindName[kind].size()) return false;
      }
      return true;
    }(),
    "an English kind name is longer than its place in the listing");

}  // namespace

std::string FormatListingLine(LexKind kind, std::string_view token) {
  const auto index = static_cast<std::size_t>(kind);
  // The code is a std::uint8_t, which to_string takes as a number, so lxNumber gives the digit 0
  // and a line such as "0 (Szam) 2".
  std::string line = std::to_string(LexKindCode[index]);
  line += " (";
  line += con::ScreenLanguage() == con::Language::lgEnglish ? kEnglishKindName[index]
                                                            : LexKindName[index];
  line += ") ";
  line += token;
  return line;
}

// Expects the form CleanBlanks leaves: every blank ends a token, so a doubled or trailing blank
// would yield an empty one.
void WriteTokens(std::string_view expression, OutputFile& tokenFile) {
  ShowTitle(SplitTitleText::Text(), 0);
  // The loop body runs at least once, so an empty expression would otherwise be written as a
  // variable with no text.
  if (expression.empty()) return;
  std::string_view rest = expression;
  for (bool more = true; more;) {
    const std::size_t blank = rest.find(' ');
    more = blank != std::string_view::npos;
    const std::string_view token = rest.substr(0, blank);
    rest = more ? rest.substr(blank + 1) : std::string_view{};

    const LexKind kind = ClassifyLexToken(token);
    // The kind is judged on the whole token before MakeLexToken cuts it: TEMPERATURE goes to the
    // file as "1 TEMPERATU", while the listing shows it in full.
    WriteLexToken(tokenFile, MakeLexToken(kind, token));
    con::Output().WriteLine(FormatListingLine(kind, token));
  }
}

}  // namespace exprlex
