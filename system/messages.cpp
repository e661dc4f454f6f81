// The languages of a run: the screens' choice, and the messages through the gettext catalogue.
#include "system/messages.h"

#include <libintl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "system/process_start.h"

namespace con {
namespace {

constexpr const char* kDomain = "exprworkbench";
// A message whose translation, where the catalogue has one, says which language it speaks.
constexpr const char* kLanguageMarker = "These messages are in English.";

struct LanguageState {
  std::optional<Language> chosen;
  bool catalogueOpen = false;
};

LanguageState& State() {
  static LanguageState state;
  return state;
}

bool HoldsCatalogue(const std::string& folder) {
  struct stat status {};
  const std::string file = folder + "/hu/LC_MESSAGES/" + kDomain + ".mo";
  return stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Where the catalogues are: beside an installed program (bin/ or libexec/<package>/ under the
// prefix), in the build tree's locale/, or where the build says it installs them.
std::string CatalogueFolder() {
  const std::string program = ProgramFolder();
  if (!program.empty()) {
    for (const char* relative : {"../share/locale", "../../share/locale", "../locale"}) {
      const std::string folder = program + relative;
      if (HoldsCatalogue(folder)) return folder;
    }
  }
  return EXPR_LOCALE_DIR;
}

// Opens the catalogue once (and the C library's texts in the same language): the locale's messages
// category from the environment, or, for a chosen Hungarian, that language whatever the locale says
// (gettext reads LANGUAGE first unless the category is the plain C locale, which C.UTF-8 replaces
// then).
void OpenCatalogue() {
  LanguageState& state = State();
  if (state.catalogueOpen) return;
  state.catalogueOpen = true;
  const char* locale = setlocale(LC_MESSAGES, "");
  if (state.chosen == Language::lgHungarian) {
    setenv("LANGUAGE", "hu", 1);
    if (locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)
      setlocale(LC_MESSAGES, "C.UTF-8");
  }
  bindtextdomain(kDomain, CatalogueFolder().c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
  // The C library's own texts (strerror's) in UTF-8 too: otherwise they would be converted to the
  // character type category's codeset (ASCII in the C locale), losing every accented letter.
  bind_textdomain_codeset("libc", "UTF-8");
}

}  // namespace

std::optional<Language> ParseLanguage(std::string_view value) {
  if (value == "hu") return Language::lgHungarian;
  if (value == "en") return Language::lgEnglish;
  return std::nullopt;
}

void ChooseLanguage(Language language) {
  State().chosen = language;
}

void ForgetLanguages() {
  State() = LanguageState{};
  setlocale(LC_MESSAGES, "C");
}

std::optional<Language> ChosenLanguage() {
  return State().chosen;
}

Language ScreenLanguage() {
  return State().chosen.value_or(Language::lgHungarian);
}

Language MessageLanguage() {
  if (State().chosen) return *State().chosen;
  return MessageText(kLanguageMarker) == kLanguageMarker ? Language::lgEnglish
                                                         : Language::lgHungarian;
}

const char* MessageText(const char* english) {
  if (State().chosen == Language::lgEnglish) return english;
  OpenCatalogue();
  return dgettext(kDomain, english);
}

std::string_view MessageText(std::string_view english) {
  const std::string key(english);
  const char* text = MessageText(key.c_str());
  return text == key.c_str() ? english : std::string_view(text);
}

std::string FillMessage(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const char digit = at + 2 < pattern.size() ? pattern[at + 1] : '\0';
    const auto number = static_cast<std::size_t>(digit - '0');
    if (pattern[at] == '{' && digit >= '1' && digit <= '9' && pattern[at + 2] == '}' &&
        number <= values.size()) {
      text += values.begin()[number - 1];
      at += 2;
      continue;
    }
    text += pattern[at];
  }
  return text;
}

void PrepareSystemErrorTexts() {
  // The C library's texts follow LC_MESSAGES, which the catalogue's opening sets; a chosen
  // English leaves it at the C locale's.
  if (State().chosen != Language::lgEnglish) OpenCatalogue();
}

std::string SystemErrorText(int error) {
  PrepareSystemErrorTexts();
  return std::strerror(error);
}

}  // namespace con
