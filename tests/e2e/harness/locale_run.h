// Running a program headless under a locale of the test's choosing, whatever the locale of the
// test run itself: LC_ALL is set and LANGUAGE and LANG are taken away, so that only the given
// locale (and the program's --lang) chooses the language of its messages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "harness/headless.h"

namespace e2e {

// A locale, the --lang words given, and the language both channels should then speak.
struct LanguageSetting {
  std::string locale;
  std::vector<std::string> lang;
  bool hungarian;

  // "LC_ALL=... --lang ...", for a test's trace.
  std::string Name() const;
  // True when the screens should be English: only --lang en makes them so.
  bool EnglishScreens() const { return !lang.empty() && !hungarian; }
};

// Each test locale without --lang, and --lang against the locale's language both ways.
inline const std::vector<LanguageSetting> kLanguageSettings = {
    {"hu_HU.UTF-8", {}, true},
    {"C.UTF-8", {}, false},
    {"en_US.UTF-8", {}, false},
    {"en_US.UTF-8", {"--lang", "hu"}, true},
    {"hu_HU.UTF-8", {"--lang=en"}, false},
};

// RunHeadless of `binary` with `args` under LC_ALL=`locale`.
HeadlessRun RunHeadlessInLocale(const std::string& locale, const std::string& binary,
                                std::string_view input, const std::vector<std::string>& args = {},
                                const std::string& workDir = "");

// RunHeadlessInLocale under the setting's locale, with its --lang words before `args`.
HeadlessRun RunHeadlessInSetting(const LanguageSetting& setting, const std::string& binary,
                                 std::string_view input, std::vector<std::string> args,
                                 const std::string& workDir);

// The first line of `text`, without its line end.
std::string FirstLine(const std::string& text);

}  // namespace e2e
