// Messages with numbered values: each "{N}" takes its value, in the order the text wants.
#include "system/message_fill.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageFill, EachNumberTakesItsValueWhereverItStands) {
  struct Case {
    const char* pattern;
    const char* filled;
  };
  // With two values given, {1} and {2} are replaced, even when repeated or in reverse order.
  // Numbers outside that range, such as {0} and {3}, and braces that form no complete number stay
  // as written.
  const Case cases[] = {
      {"{1}: cannot read it ({2})", "f.tmp: cannot read it (no such file)"},
      {"{2} miatt nem olvasható: {1}", "no such file miatt nem olvasható: f.tmp"},
      {"{1} and {1}", "f.tmp and f.tmp"},
      {"no values", "no values"},
      {"{3} is no value here, nor {0}", "{3} is no value here, nor {0}"},
      {"{x} {1", "{x} {1"},
      {"ends in {", "ends in {"},
      {"{1}", "f.tmp"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(con::FillMessage(c.pattern, {"f.tmp", "no such file"}), c.filled) << c.pattern;
}

TEST(MessageFill, AMarkedMessageIsItself) {
  static constexpr const char* kText = "text";
  // Compares pointers, not characters, at compile time; kText is static so that its value is
  // usable there.
  static_assert(con::MessageKey(kText) == kText);
}

}  // namespace
