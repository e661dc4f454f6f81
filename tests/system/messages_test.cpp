// The languages of a run: --lang's values, and the catalogue chosen by the locale or by --lang.
// Each case runs in a child process, since the catalogue is opened once per process.
#include "system/messages.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr const char* kMarker = "These messages are in English.";
constexpr const char* kHungarianMarker = "Ezek az üzenetek magyarul vannak.";

// Runs `check` in a child with the environment variables `environment` (NAME=VALUE, or NAME= to
// unset); true when the child's check held.
bool HoldsInChild(std::initializer_list<const char*> environment,
                  const std::function<bool()>& check) {
  const pid_t child = fork();
  if (child == 0) {
    for (const char* setting : environment) {
      const std::string text(setting);
      const std::size_t equals = text.find('=');
      const std::string name = text.substr(0, equals), value = text.substr(equals + 1);
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    con::ForgetLanguages();  // the other tests of this process may have printed messages
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Languages, LangTakesHuAndEnOnly) {
  EXPECT_EQ(con::ParseLanguage("hu"), con::Language::lgHungarian);
  EXPECT_EQ(con::ParseLanguage("en"), con::Language::lgEnglish);
  for (const char* other : {"", "HU", "de", "hu_HU", "english"})
    EXPECT_FALSE(con::ParseLanguage(other).has_value()) << other;
}

TEST(Languages, ScreensAreHungarianUnlessEnglishIsChosen) {
  EXPECT_TRUE(HoldsInChild({"LC_ALL=C.UTF-8"},
                           [] { return con::ScreenLanguage() == con::Language::lgHungarian; }));
  EXPECT_TRUE(HoldsInChild({}, [] {
    con::ChooseLanguage(con::Language::lgEnglish);
    return con::ScreenLanguage() == con::Language::lgEnglish;
  }));
}

TEST(Languages, TheLocaleChoosesTheMessages) {
  // gettext reads LANGUAGE before the locale's name unless the category is the plain C locale.
  EXPECT_TRUE(HoldsInChild({"LC_ALL=C.UTF-8", "LANGUAGE=hu"}, [] {
    return std::strcmp(con::MessageText(kMarker), kHungarianMarker) == 0 &&
           con::MessageLanguage() == con::Language::lgHungarian;
  }));
  for (const char* locale : {"LC_ALL=C.UTF-8", "LC_ALL=C", "LC_ALL=en_US.UTF-8"}) {
    EXPECT_TRUE(HoldsInChild({locale, "LANGUAGE=", "LANG="}, [] {
      return con::MessageText(kMarker) == kMarker &&
             con::MessageLanguage() == con::Language::lgEnglish;
    })) << locale;
  }
}

TEST(Languages, LangOverridesTheLocale) {
  EXPECT_TRUE(HoldsInChild({"LC_ALL=C", "LANGUAGE=", "LANG="}, [] {
    con::ChooseLanguage(con::Language::lgHungarian);
    return std::strcmp(con::MessageText(kMarker), kHungarianMarker) == 0 &&
           con::MessageLanguage() == con::Language::lgHungarian;
  }));
  EXPECT_TRUE(HoldsInChild({"LC_ALL=C.UTF-8", "LANGUAGE=hu"}, [] {
    con::ChooseLanguage(con::Language::lgEnglish);
    return con::MessageText(kMarker) == kMarker &&
           con::MessageLanguage() == con::Language::lgEnglish;
  }));
}

// Each "{N}" takes its value, in the order the text wants.
TEST(Languages, FillMessageGivesEachNumberItsValueWhereverItStands) {
  struct Case {
    const char* pattern;
    const char* filled;
  };
  const Case cases[] = {
      {"{1}: cannot read it ({2})", "f.tmp: cannot read it (no such file)"},
      {"{2} miatt nem olvasható: {1}", "no such file miatt nem olvasható: f.tmp"},
      {"{1} and {1}", "f.tmp and f.tmp"},
      {"{1}{2}", "f.tmpno such file"},
      {"no values", "no values"},
      {"{3} is no value here, nor {0}", "{3} is no value here, nor {0}"},
      {"{x} {1", "{x} {1"},
      {"ends in {", "ends in {"},
      {"{1}", "f.tmp"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(con::FillMessage(c.pattern, {"f.tmp", "no such file"}), c.filled) << c.pattern;
  EXPECT_EQ(con::FillMessage("100{1}{2}", {"{2}", "%"}), "100{2}%") << "a value is not read again";
}

TEST(Languages, AMarkedMessageIsItself) {
  static constexpr const char* kText = "text";
  static_assert(con::MessageKey(kText) == kText);
}

// A reason of the system (strerror) speaks the messages' language too, in UTF-8 even where the
// character type category is the C locale's.
TEST(Languages, SystemErrorsSpeakTheMessagesLanguage) {
  EXPECT_TRUE(HoldsInChild({"LC_ALL=C", "LANGUAGE=", "LANG="}, [] {
    con::ChooseLanguage(con::Language::lgHungarian);
    return con::SystemErrorText(ENOENT) == "Nincs ilyen fájl vagy könyvtár";
  }));
  // A reason a library takes from strerror itself, after PrepareSystemErrorTexts().
  EXPECT_TRUE(HoldsInChild({"LC_ALL=C", "LANGUAGE=", "LANG="}, [] {
    con::ChooseLanguage(con::Language::lgHungarian);
    con::PrepareSystemErrorTexts();
    return std::string(std::strerror(ENOENT)) == "Nincs ilyen fájl vagy könyvtár";
  }));
  EXPECT_TRUE(HoldsInChild({"LC_ALL=hu_HU.UTF-8", "LANGUAGE="}, [] {
    con::ChooseLanguage(con::Language::lgEnglish);
    return con::SystemErrorText(ENOENT) == "No such file or directory";
  }));
  EXPECT_TRUE(HoldsInChild({"LC_ALL=en_US.UTF-8", "LANGUAGE="}, [] {
    return con::SystemErrorText(ENOENT) == "No such file or directory";
  }));
}

}  // namespace
