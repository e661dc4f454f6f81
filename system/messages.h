// The languages of a run. A program speaks on two channels:
//
// - the screens (the dialogue): the system's Hungarian texts in every locale, English only with
//   `--lang en`; they are compiled in, in both languages;
// - the messages (help, usage, every standard-error line): the language `--lang` names, otherwise
//   the one gettext chooses from the locale (Hungarian under a hu locale, English otherwise), from
//   the catalogue "exprworkbench". The catalogue is opened at the first message, so a run that
//   prints none pays nothing for it.
//
// Only LC_MESSAGES is taken from the environment here, never LC_NUMERIC: numbers read the same
// in every locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace con {

enum class Language : std::uint8_t { lgHungarian, lgEnglish };

// The value of `--lang`: "hu" or "en"; nothing for any other text.
std::optional<Language> ParseLanguage(std::string_view value);

// Makes `language` the language of both channels, as `--lang` asks. Call before the first message.
void ChooseLanguage(Language language);

// The language of the screens: Hungarian unless ChooseLanguage() said otherwise.
Language ScreenLanguage();

// The language of the messages: the chosen one, otherwise the catalogue's for the locale.
Language MessageLanguage();

// `english` in the language of the messages: itself, or its translation from the catalogue
// (UTF-8). The text must be a literal (or live as long as the program): the catalogue's text
// lives as long, and an untranslated text comes back as it was given.
const char* MessageText(const char* english);

}  // namespace con
