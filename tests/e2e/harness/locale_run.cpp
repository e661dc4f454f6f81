// Running a program under a chosen locale, through env(1) so that nothing else of the test's
// environment changes.
#include "harness/locale_run.h"

namespace e2e {

// Wraps the program in an env command line for RunHeadless; env changes the variables inside the
// child, after RunHeadless has pinned its own locale there, so the given locale wins.
HeadlessRun RunHeadlessInLocale(const std::string& locale, const std::string& binary,
                                std::string_view input, const std::vector<std::string>& args,
                                const std::string& workDir) {
  std::vector<std::string> words{"-u", "LANGUAGE", "-u", "LANG", "LC_ALL=" + locale, binary};
  words.insert(words.end(), args.begin(), args.end());
  return RunHeadless("/usr/bin/env", input, words, workDir);
}

std::string LanguageSetting::Name() const {
  std::string name = "LC_ALL=" + locale;
  for (const std::string& word : lang) name += " " + word;
  return name;
}

HeadlessRun RunHeadlessInSetting(const LanguageSetting& setting, const std::string& binary,
                                 std::string_view input, std::vector<std::string> args,
                                 const std::string& workDir) {
  // `args` is a copy, so the caller's list stays as it was.
  args.insert(args.begin(), setting.lang.begin(), setting.lang.end());
  return RunHeadlessInLocale(setting.locale, binary, input, args, workDir);
}

std::string FirstLine(const std::string& text) {
  // Without a newline find gives npos, and substr returns the whole text.
  return text.substr(0, text.find('\n'));
}

}  // namespace e2e
