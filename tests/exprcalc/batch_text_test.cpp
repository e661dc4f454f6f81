// The text of a batch expression as the line editor would have taken it: blanks dropped, code
// page characters converted, every other character refused, wherever in the text it stands.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "exprcalc/batch_request.h"

namespace calc {
namespace {

// Each kind of character at every place of a longer printable text, so that it falls in every
// position of the eight-byte words the plain start is taken in, and after them.
TEST(ExpressionText, EveryCharacterIsTakenAlikeWhereverItStands) {
  struct Row {
    std::string character;
    std::string kept;     // what it gives in the text; empty: dropped
    std::string refusal;  // the start of the message; empty: taken
  };
  const Row rows[] = {
      {" ", "", ""},
      {"!", "!", ""},
      {"~", "~", ""},
      {"\xC3\xA9", "\x82", ""},  // é, code page 437 0x82
      {"\t", "", "the expression has a control character"},
      {"\x1F", "", "the expression has a control character"},
      {"\x7F", "", "the expression has a control character"},
      {"\xE2\x82\xAC", "", "the expression has a character the calculator cannot take"},
      {"\xFF", "", "the expression is not valid UTF-8"},
  };
  const std::string plain = "SIN(X)*EXP(-X/10)+SQRT(ABS(X))+1";
  for (const Row& row : rows) {
    for (std::size_t place = 0; place <= plain.size(); ++place) {
      SCOPED_TRACE(row.character + " at " + std::to_string(place));
      const std::string given = plain.substr(0, place) + row.character + plain.substr(place);
      std::string text = "left from before";
      const std::optional<Failure> failure = TakeExpressionText(given, text);
      if (row.refusal.empty()) {
        ASSERT_FALSE(failure) << failure->message;
        EXPECT_EQ(text, plain.substr(0, place) + row.kept + plain.substr(place));
      } else {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message.rfind(row.refusal, 0), 0u) << failure->message;
        if (row.character == "\xFF") {
          EXPECT_NE(failure->message.find("at byte " + std::to_string(place + 1)),
                    std::string::npos)
              << failure->message;
        }
      }
    }
  }
}

}  // namespace
}  // namespace calc
