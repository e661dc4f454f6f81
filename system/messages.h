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
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace con {

enum class Language : std::uint8_t { lgHungarian, lgEnglish };

// The value of `--lang`: "hu" or "en"; nothing for any other text.
std::optional<Language> ParseLanguage(std::string_view value);

// Makes `language` the language of both channels, as `--lang` asks. Call before the first message.
void ChooseLanguage(Language language);

// The language ChooseLanguage() made that of both channels; nothing before it is called.
std::optional<Language> ChosenLanguage();

// The language of the screens: Hungarian unless ChooseLanguage() said otherwise.
Language ScreenLanguage();

// The language of the messages: the chosen one, otherwise the catalogue's for the locale.
Language MessageLanguage();

// `english` in the language of the messages: itself, or its translation from the catalogue
// (UTF-8). The text must be a literal (or live as long as the program): the catalogue's text
// lives as long, and an untranslated text comes back as it was given.
const char* MessageText(const char* english);

// MessageText of a text that MessageKey() marked, looked up where it is printed.
std::string_view MessageText(std::string_view english);

// Marks a literal as a message of the catalogue where it stands (in a table built before the
// language is known); MessageText translates it where it is printed. Returns `english`.
constexpr const char* MessageKey(const char* english) {
  return english;
}

// Forgets the chosen language and the opened catalogue, as at a process's start (LC_MESSAGES the C
// locale's again), so that a test can try several languages, each in a child of one process.
void ForgetLanguages();

// `pattern` (a MessageText) with each "{N}" (N from 1 to the number of `values`) replaced by the
// Nth value; any other brace stands for itself, and a value is not read again. A message names its
// values by number so that a translation may put them in its own order:
//
//   FillMessage(MessageText("{1}: cannot read it ({2})"), {path, reason})
//
// (tests/messages/check_placeholders.sh sees that each translation names the same values).
std::string FillMessage(std::string_view pattern, std::initializer_list<std::string_view> values);

// Makes the C library's own texts (strerror's, also those a library takes from it) speak the
// messages' language from here on, in UTF-8 whatever the character type category says: opens the
// catalogue now, which sets the locale's messages category, unless English is chosen. Call it
// before a library hands over such a text; SystemErrorText() calls it itself.
void PrepareSystemErrorTexts();

// The system's description of the error number `error` (strerror) in the language of the
// messages, so that a reason reads like the line it ends.
std::string SystemErrorText(int error);

}  // namespace con
