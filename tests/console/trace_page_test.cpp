// The trace page's own parts: the JSON escaping, the policy's hashes, the texts the script and the
// layout name, and the page around a trace.
#include "console/trace_page.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

namespace {

// The content between the first `open` and the `close` after it.
std::string Between(const std::string& page, const std::string& open, const std::string& close) {
  const std::size_t start = page.find(open);
  if (start == std::string::npos) return {};
  const std::size_t end = page.find(close, start + open.size());
  return page.substr(start + open.size(), end - start - open.size());
}

TEST(TracePage, EscapedJsonIsTheSameValueWithNoMarkupCharacter) {
  const std::string json = R"({"text":"</script><!-- a&b > c","list":["<",">","&"]})";
  const std::string escaped = con::EscapeJsonForScript(json);
  EXPECT_EQ(escaped.find_first_of("<>&"), std::string::npos) << escaped;
  EXPECT_NE(escaped.find(R"(\u003c/script\u003e\u003c!-- a\u0026b \u003e c)"), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(escaped), nlohmann::json::parse(json));
}

TEST(TracePage, PolicyHashesAreSha256InBase64) {
  EXPECT_EQ(con::HashForPolicy(""), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
  EXPECT_EQ(con::HashForPolicy("abc"), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
}

TEST(TracePage, ThePageAllowsOnlyItsOwnScriptAndStyle) {
  const std::string page =
      con::FormatTracePage("exprcalc",
                           R"({"expression":"1<2","tokens":[],"error":{"code":5,"message":"m&m",)"
                           R"("column":2}})"
                           "\n",
                           con::Language::lgEnglish);
  const std::string script = Between(page, "<script>", "</script>");
  const std::string style = Between(page, "<style>", "</style>");
  ASSERT_FALSE(script.empty());
  ASSERT_FALSE(style.empty());
  EXPECT_EQ(Between(page, "content=\"", "\""),
            "default-src 'none'; script-src 'sha256-" + con::HashForPolicy(script) +
                "'; style-src 'sha256-" + con::HashForPolicy(style) +
                "'; base-uri 'none'; form-action 'none'");
  EXPECT_NE(script.find(R"("trace":{"expression":"1\u003c2")"), std::string::npos) << script;
  EXPECT_NE(script.find(R"("message":"m\u0026m")"), std::string::npos);
  EXPECT_EQ(page.find("<script", page.find("<script") + 1), std::string::npos) << "one script";
  EXPECT_FALSE(std::regex_search(page, std::regex("@[A-Za-z]+@"))) << "every mark filled";
  EXPECT_FALSE(std::regex_search(page, std::regex(R"(\son[a-z]+\s*=)"))) << "no event handler";
  EXPECT_NE(page.find("<title>exprcalc trace</title>"), std::string::npos);
  EXPECT_NE(page.find("<html lang=\"en\">"), std::string::npos);
}

// The page speaks the language asked for, in its layout, in the texts its script fills in and in
// its `lang` attribute; Hungarian unless English is asked for, as the screens.
TEST(TracePage, ThePagesTextsAndLanguageAreTheOnesAskedFor) {
  const std::string trace = R"({"tokens":[],"conversion":[]})";
  const std::string hungarian = con::FormatTracePage("exprpfx", trace, con::Language::lgHungarian);
  EXPECT_NE(hungarian.find("<html lang=\"hu\">"), std::string::npos);
  EXPECT_NE(hungarian.find("<title>exprpfx: lépésről lépésre</title>"), std::string::npos);
  EXPECT_NE(hungarian.find(">Tovább</button>"), std::string::npos);
  EXPECT_NE(hungarian.find("\"rule-output\":\"\u201e{token}\u201d egyenesen a kimenetre kerül.\""),
            std::string::npos);
  EXPECT_EQ(hungarian.find(">Next</button>"), std::string::npos);
  const std::string english = con::FormatTracePage("exprpfx", trace, con::Language::lgEnglish);
  EXPECT_NE(english.find(">Next</button>"), std::string::npos);
  EXPECT_EQ(english.find("Tovább"), std::string::npos);
  EXPECT_EQ(con::FormatTracePage("exprpfx", trace), hungarian) << "the screens' language";
}

// Both languages' sentences take the same fields, so the script fills in the same values.
TEST(TracePage, BothLanguagesSentencesTakeTheSameFields) {
  const auto fields = [](std::string_view text) {
    std::multiset<std::string> found;
    const std::string copy(text);
    const std::regex field(R"(\{(\w+)\})");
    for (auto it = std::sregex_iterator(copy.begin(), copy.end(), field);
         it != std::sregex_iterator(); ++it)
      found.insert((*it)[1].str());
    return std::set<std::string>(found.begin(), found.end());
  };
  for (const con::PageText& text : con::TracePageTexts()) {
    EXPECT_EQ(fields(text.hungarian), fields(text.english)) << text.key;
  }
}

// Every text the script asks for is in the table (by name, or as a sentence of its kind: an
// evaluation's, a refusal's), a rule's sentence for every action of both programs' traces among
// them.
TEST(TracePage, TheTableHoldsEveryTextTheScriptNames) {
  std::set<std::string> keys;
  for (const con::PageText& text : con::TracePageTexts()) {
    EXPECT_TRUE(keys.insert(std::string(text.key)).second) << "twice: " << text.key;
    EXPECT_FALSE(text.english.empty()) << text.key;
    EXPECT_FALSE(text.hungarian.empty()) << text.key;
  }
  const std::string page = con::FormatTracePage("exprpfx", R"({"tokens":[],"conversion":[]})");
  const std::string script = Between(page, "<script>", "</script>");
  std::set<std::string> named;
  const std::regex use(R"(texts\.(\w+)|fill\("([\w-]+)\"|"(eval-[\w-]+|refusal\w*)\")");
  for (auto it = std::sregex_iterator(script.begin(), script.end(), use);
       it != std::sregex_iterator(); ++it) {
    for (int group = 1; group <= 3; ++group) {
      if ((*it)[group].matched) named.insert((*it)[group].str());
    }
  }
  EXPECT_GT(named.size(), 20u) << "the script's texts are found";
  for (const char* action :
       {"output", "pushed", "popped-by-priority", "prefix-waiting", "parenthesis-opened",
        "parenthesis-closed", "unmatched-close", "stack-full", "end"}) {
    named.insert(std::string("rule-") + action);
  }
  for (const std::string& key : named) EXPECT_TRUE(keys.count(key)) << "no text for " << key;
}

}  // namespace
