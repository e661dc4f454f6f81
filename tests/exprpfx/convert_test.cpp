// The conversion of a token file to Polish form.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "exprlex/classify.h"
#include "exprpfx/convert.h"

namespace {

using exprlex::LexToken;

// A token file of the blank-separated tokens in `tokens`, each classified as exprlex does.
std::string TokenFile(const std::string& tokens) {
  // Extraction skips runs of blanks, so no empty token can arise. "- X" becomes the two lines "2
  // -" and "1 X", each ended by CR LF.
  std::istringstream words(tokens);
  std::string file;
  for (std::string word; words >> word;) {
    file +=
        exprlex::FormatLexTokenLine(exprlex::MakeLexToken(exprlex::ClassifyLexToken(word), word)) +
        "\r\n";
  }
  return file;
}

// The lines ConvertTokens writes for the token file `bytes`, joined by blanks.
std::string Convert(const std::string& bytes) {
  exprlex::MemorySource source{bytes};
  std::string out;
  exprpfx::ConvertTokens(source, [&](const LexToken& token) {
    // The separator depends on what was already written, so a conversion that emits nothing gives
    // an empty string.
    if (!out.empty()) out += ' ';
    out += exprlex::FormatLexTokenLine(token);
  });
  return out;
}

// The Texts only.
std::string ConvertTexts(const std::string& bytes) {
  std::string out;
  std::istringstream lines(Convert(bytes));
  // Reads code and text in pairs, so "1 X 2 SIN" gives "X SIN". A line with an empty Text would
  // shift the pairs, so such lines must be checked through Convert instead.
  for (std::string code, text; lines >> code >> text;) out += (out.empty() ? "" : " ") + text;
  return out;
}

// An arriving operation first releases the waiting symbols whose priority is at least its own,
// then waits itself. In "2 * PI + 1", PI (10) waits above * (6), and + (5) releases both, giving
// "2 PI * 1 +". An opening parenthesis is pushed without releasing anything, and its priority 0
// shields what lies below it. That is why "SIN ( COS ( X ) )" gives "X COS SIN", while in "SIN COS
// X" the equal priority of COS releases SIN at once.
TEST(ConvertTokens, GivesThePolishOrder) {
  struct Case {
    const char* name;
    std::string tokens;
    std::string polish;
  };
  const Case cases[] = {
      {"equal priorities group from the left", "A - B + C", "A B - C +"},
      {"^ groups from the left too", "2 ^ 3 ^ 2", "2 3 ^ 2 ^"},
      {"parentheses", "( 1 + 2 ) * 3", "1 2 + 3 *"},
      {"a function above a weaker operation", "2 * SIN ( X )", "2 X SIN *"},
      {"the function is released by the next operation", "SIN ( X ) ^ 2", "X SIN 2 ^"},
      {"nested functions with parentheses", "SIN ( COS ( X ) )", "X COS SIN"},
      {"nested functions without parentheses", "SIN COS X", "SIN X COS"},
      {"a sign minus is a subtraction", "- X", "X -"},
      {"an unclosed parenthesis is written at the end", "( X", "X ("},
      {"a stronger operation waits", "A + B * C", "A B C * +"},
      {"a weaker one releases", "A * B + C", "A B * C +"},
      {"/ is as strong as *", "A - B / C * D", "A B C / D * -"},
      {"^ on the right of * waits", "2 * 3 ^ 2", "2 3 2 ^ *"},
      {"^ on the right of / waits", "A / B ^ C", "A B C ^ /"},
      {"PI waits as a function does", "2 * PI + 1", "2 PI * 1 +"},
      {"numbers and variables are copied", "1 X 2.5 Y", "1 X 2.5 Y"},
      {"a ) without ( releases the stack and is dropped", "A + B ) * C", "A B + C *"},
      {"a lone )", ")", ""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConvertTexts(TokenFile(c.tokens)), c.polish);
  }
}

// The code, not the text, decides how a token is treated: "1 )" is copied as a variable and closes
// nothing. Codes outside the known range are copied at once too, so A and B both come before the
// waiting +. When a code without text stops the reading, the stack is still emptied, which is why
// + appears although "1 B" does not.
TEST(ConvertTokens, WritesEachLineWithItsKind) {
  struct Case {
    const char* name;
    std::string file;
    std::string lines;
  };
  const Case cases[] = {
      {"the example of the lexical stage", TokenFile("SIN ( X ) + 2 * PI"),
       "1 X 2 SIN 0 2 2 PI 2 * 2 +"},
      {"nine-character tokens stay whole", "1 ALPHABETA\r\n2 +\r\n0 3.1415926\r\n",
       "1 ALPHABETA 0 3.1415926 2 +"},
      {"an unclosed ( is line 2 (", "2 (\r\n1 X\r\n", "1 X 2 ("},
      {"empty lines between token lines", "1 A\r\n\r\n\r\n2 +\r\n\r\n1 B\r\n", "1 A 1 B 2 +"},
      {"a code with no text ends the conversion", "1 A\r\n2 +\r\n2\r\n1 B\r\n", "1 A 2 +"},
      {"an operation not in the table binds like a function", "1 A\r\n2 MOD\r\n2 +\r\n1 B\r\n",
       "1 A 2 MOD 1 B 2 +"},
      {"a code that is not 0..3 is written with code 3", "7 A\r\n2 +\r\nX B\r\n", "3 A 3 B 2 +"},
      {"a variable may carry any text", "1 )\r\n", "1 )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Convert(c.file), c.lines);
  }
}

TEST(ConvertTokens, DropsWhatAFullStackCannotHold) {
  // 101 "(" then X: the 101st "(" is dropped, so 100 come out after X.
  std::string file;
  for (int i = 0; i < 101; ++i) file += "2 (\r\n";
  file += "1 X\r\n";
  // X does not pass through the stack, so it is written at once even while the stack is full; the
  // parentheses follow when the end empties it.
  std::string expected = "X";
  for (int i = 0; i < 100; ++i) expected += " (";
  EXPECT_EQ(ConvertTexts(file), expected);
}

// Checks both limits of the stack: Pop leaves its argument alone when there is nothing to take,
// and Push ignores a symbol when there is no room. Push also cuts a text to its first nine
// characters.
TEST(SymbolStack, PushAndPopAtItsLimits) {
  exprpfx::SymbolStack stack;
  std::string text = "kept";
  stack.Pop(text);
  EXPECT_EQ(text, "kept") << "popping an empty stack changes nothing";
  stack.Push("ALPHABETAXYZ");
  EXPECT_EQ(stack.Top(), "ALPHABETA");
  // Starts at 1 because ALPHABETA already holds one place, so this fills the stack exactly.
  for (std::size_t i = 1; i < exprpfx::StackCapacity; ++i) stack.Push("+");
  EXPECT_TRUE(stack.IsFull());
  stack.Push("-");
  EXPECT_EQ(stack.Top(), "+") << "a push onto a full stack is dropped";
  stack.Pop(text);
  EXPECT_EQ(text, "+");
  // One symbol was popped above, so capacity less one must remain; a larger count would mean the
  // dropped "-" had been stored.
  std::size_t left = 0;
  for (; !stack.IsEmpty(); ++left) stack.Pop(text);
  EXPECT_EQ(left, exprpfx::StackCapacity - 1) << "the dropped push took no place";
  EXPECT_EQ(text, "ALPHABETA") << "the first push is the last pop";
}

// The whole text has to match an entry: "++", "(X" and "SINUS" begin like table symbols but get
// the fallback priority 10. The byte 0xFF checks a character that is negative where char is
// signed.
TEST(PriorityOf, IsTheFirstSymbolTableEntrysOrTheFunctionsPriority) {
  struct Case {
    const char* text;
    std::uint8_t priority;
  };
  const Case cases[] = {
      {"(", 0},   {")", 0},   {"+", 5},     {"-", 5},           {"*", 6},  {"/", 6},
      {"^", 7},   {"PI", 10}, {"SIN", 10},  {"SQRT", 10},       {"X", 10}, {"", 10},
      {"++", 10}, {"(X", 10}, {"\xFF", 10}, {"+SQRTALPHA", 10}, {"=", 10}, {"SINUS", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(exprpfx::PriorityOf(c.text), c.priority);
  }
  // Looking up each entry by its own text also shows that no earlier entry with the same text
  // hides a different priority.
  for (const exprlex::SymbolEntry& entry : exprlex::SymbolTable)
    EXPECT_EQ(exprpfx::PriorityOf(entry.Text), entry.Priority) << entry.Text;
  exprpfx::SymbolStack stack;
  // Nothing is popped between pushes, so TopPriority must follow the newest symbol at each depth,
  // including the unknown "?".
  for (const char* text : {"(", "-", "*", "^", "COS", "?"}) {
    stack.Push(text);
    EXPECT_EQ(stack.TopPriority(), exprpfx::PriorityOf(text)) << text;
  }
}

}  // namespace
