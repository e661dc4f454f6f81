// The batch mode and the dialogue agree: the same expressions, parameters and tabulations typed
// into the headless dialogue and given to -e yield the same values, the same faults and the same
// work files byte for byte; bounds the dialogue refuses (and asks again) the batch mode refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/headless.h"

namespace {

struct Case {
  const char* name;
  std::string expression;
  std::vector<std::string> parameters;  // NAME=VALUE, in the order the dialogue asks them
  std::vector<std::string> interval;    // START END POINTS, or empty
  std::vector<std::string> grid;        // XSTART XEND XPOINTS YSTART YEND YPOINTS, or empty
};

const Case kCases[] = {
    {"a constant", "2+3*4", {}, {}, {}},
    {"functions and constants", "sin(pi/6)+sqrt(2)*ee-arctan(1)", {}, {}, {}},
    {"rounding and integer parts", "round(2.5)+trunc(-1.7)+int(3.9)+frac(-1.25)", {}, {}, {}},
    {"parameters in their asked order", "alpha*b-c/alpha", {"ALPHA=1.5", "B=-2", "C=3e2"}, {}, {}},
    {"a hexadecimal-free typed real", "a", {"A=-.5"}, {}, {}},
    {"a division by zero", "1/(2-2)", {}, {}, {}},
    {"a logarithm of zero", "ln(a)", {"A=0"}, {}, {}},
    {"a square root of a negative number", "sqrt(-1)", {}, {}, {}},
    {"an overflow", "exp(100)", {}, {}, {}},
    {"an integer part out of range", "trunc(100000000000000000000)", {}, {}, {}},
    {"a checker error", "sin(", {}, {}, {}},
    {"a checker error after blanks are removed", "2 * * 3", {}, {}, {}},
    {"a number the checker refuses", "1e20", {}, {}, {}},
    {"letters with double acute, typed as the page's stand-ins", "ő+ű*Ő-Ű", {}, {}, {}},
    {"an interval", "sin(x)*exp(-x/10)+sqrt(abs(x))", {}, {"0", "10", "17"}, {}},
    {"an interval with a parameter", "a*x^2", {"A=3"}, {"-1", "1", "5"}, {}},
    {"an interval of Y alone", "y+1", {}, {"0", "1", "3"}, {}},
    {"an interval with a fault", "1/x", {}, {"-1", "1", "3"}, {}},
    {"an interval of 800 points", "x", {}, {"0", "1", "800"}, {}},
    {"a grid", "x*y+a", {"A=1"}, {}, {"0", "1", "3", "-1", "1", "4"}},
    {"a grid with a fault", "1/(x-y)", {}, {}, {"0", "1", "2", "0", "1", "2"}},
};

// The keys that take the dialogue through one pass of `c`, and the end word.
std::string DialogueKeys(const Case& c) {
  std::string keys = c.expression + "\n";
  for (const std::string& parameter : c.parameters)
    keys += parameter.substr(parameter.find('=') + 1) + "\n";
  for (const std::string& word : c.interval) keys += word + "\n";
  for (const std::string& word : c.grid) keys += word + "\n";
  return keys + "\nvege\n";
}

std::vector<std::string> BatchArgs(const Case& c) {
  std::vector<std::string> args{"-e", c.expression};
  args.insert(args.end(), c.parameters.begin(), c.parameters.end());
  if (!c.interval.empty()) args.push_back("--interval");
  args.insert(args.end(), c.interval.begin(), c.interval.end());
  if (!c.grid.empty()) args.push_back("--grid");
  args.insert(args.end(), c.grid.begin(), c.grid.end());
  return args;
}

// A language of a run: how it is chosen, and the screen texts the comparison finds its way by. The
// batch mode's messages speak the language of the screens' texts: the Hungarian ones under a
// Hungarian locale, the English ones with --lang en.
struct RunLanguage {
  const char* name;
  std::vector<std::string> args;
  e2e::Environment environment;
  std::string resultLabel;
  std::string faultedLine;
  std::string refusedLabel;
};

const RunLanguage kLanguages[] = {
    {"Hungarian",
     {},
     {{"LC_ALL", "hu_HU.UTF-8"}},
     "eredmény:= ",
     "Hibás pont miatt",
     "Hibás kifejezés:"},
    {"English", {"--lang", "en"}, {}, "result:= ", "A point faulted:", "Bad expression:"},
};

// The text after the result label on the dump's result line, up to the frame, trailing blanks
// removed.
std::string DialogueResult(const std::string& dump, const std::string& label) {
  const std::size_t at = dump.find(label);
  if (at == std::string::npos) return "";
  const std::size_t start = at + label.size();
  std::string shown = dump.substr(start, dump.find("║", start) - start);
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

TEST(BatchAgreesWithDialogue, ValuesFaultsAndWorkFiles) {
  for (const RunLanguage& language : kLanguages) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + ", " + language.name);
      e2e::TempDir dialogueDir, batchDir;
      for (const e2e::TempDir* dir : {&dialogueDir, &batchDir}) {
        dir->Write("munka1.tmp", "old1");
        dir->Write("munka2.tmp", "old2");
      }
      std::vector<std::string> batchArgs = language.args;
      for (const std::string& arg : BatchArgs(c)) batchArgs.push_back(arg);
      const e2e::HeadlessRun dialogue = e2e::RunHeadless(
          EXPRCALC_BIN, DialogueKeys(c), language.args, dialogueDir.path(), language.environment);
      const e2e::HeadlessRun batch =
          e2e::RunHeadless(EXPRCALC_BIN, "", batchArgs, batchDir.path(), language.environment);
      ASSERT_EQ(dialogue.exitCode, 0);
      ASSERT_FALSE(dialogue.dumps.empty());

      const bool tabulates = !c.interval.empty() || !c.grid.empty();
      const std::string& pass = dialogue.dumps.front();
      const bool faulted =
          tabulates ? pass.find(language.faultedLine) != std::string::npos : batch.exitCode == 4;
      const std::size_t refused = pass.find(language.refusedLabel);
      if (refused != std::string::npos) {
        // The dialogue's line ends in "<--" and the message; the batch line gives the message and
        // its code.
        const std::size_t arrow = pass.find("<--", refused) + 3;
        std::string message = pass.substr(arrow, pass.find("║", arrow) - arrow);
        while (!message.empty() && message.back() == ' ') message.pop_back();
        EXPECT_EQ(batch.exitCode, 3);
        EXPECT_NE(batch.err.find(": " + message + " ("), std::string::npos) << batch.err;
        EXPECT_EQ(batch.out, "");
        continue;
      }
      if (!tabulates) {
        const std::string shown = DialogueResult(pass, language.resultLabel);
        if (faulted) {
          // The fault's text ends the batch mode's line on standard error.
          ASSERT_GT(batch.err.size(), shown.size() + 1);
          EXPECT_EQ(batch.err.substr(batch.err.size() - shown.size() - 1), shown + "\n");
          EXPECT_EQ(batch.out, "");
        } else {
          EXPECT_EQ(batch.exitCode, 0) << batch.err;
          EXPECT_EQ(batch.out, shown + "\n");
        }
        continue;
      }
      for (const char* file : {"munka1.tmp", "munka2.tmp"})
        EXPECT_EQ(batchDir.Read(file), dialogueDir.Read(file)) << file;
      if (faulted) {
        EXPECT_EQ(batch.exitCode, 4);
        EXPECT_EQ(batch.out, "");
        continue;
      }
      EXPECT_EQ(batch.exitCode, 0) << batch.err;
      // The printed points hold the work file's numbers: x and the value per line of an interval,
      // the value last on a grid's line.
      const bool grid = !c.grid.empty();
      const std::string work = batchDir.Read(grid ? "munka2.tmp" : "munka1.tmp");
      std::vector<std::string> workLines;
      for (std::size_t at = 0; at < work.size();) {
        const std::size_t end = work.find("\r\n", at);
        workLines.push_back(work.substr(at, end - at));
        at = end + 2;
      }
      std::vector<std::string> points;
      for (std::size_t at = 0; at < batch.out.size();) {
        const std::size_t end = batch.out.find('\n', at);
        points.push_back(batch.out.substr(at, end - at));
        at = end + 1;
      }
      const std::size_t heading = grid ? 2 : 1;
      const std::size_t perPoint = grid ? 1 : 2;
      ASSERT_EQ(workLines.size(), heading + perPoint * points.size());
      for (std::size_t i = 0; i < points.size(); ++i) {
        const std::size_t line = heading + perPoint * i;
        if (grid) {
          EXPECT_EQ(points[i].substr(points[i].rfind('\t') + 1), workLines[line]);
        } else {
          EXPECT_EQ(points[i], workLines[line] + "\t" + workLines[line + 1]);
        }
      }
    }
  }
}

// Bounds and counts the dialogue refuses: it asks again (the bad words first, then good ones);
// the batch mode gives a usage error for the bad words.
TEST(BatchAgreesWithDialogue, RefusedBoundsAreAskedAgainOrRefused) {
  struct Row {
    const char* name;
    std::string expression;
    std::vector<std::string> badInterval;  // as --interval words
    std::string dialogueKeys;              // bad words, then good ones
    std::string prompt;                    // the prompt the dialogue writes again
  };
  const Row rows[] = {
      {"start equal to end", "x", {"1", "1", "5"}, "1\n1\n0\n1\n5\n", "Kezdet :"},
      {"start above end", "x", {"2", "1", "5"}, "2\n1\n0\n1\n5\n", "Kezdet :"},
      {"a width beyond the largest number",
       "x",
       {"-1e38", "1.5e38", "5"},
       "-1e38\n1.5e38\n0\n1\n5\n",
       "Kezdet :"},
      {"a start that is no number", "x", {"a", "1", "5"}, "a\n0\n1\n5\n", "Kezdet :"},
      {"one point", "x", {"0", "1", "1"}, "0\n1\n1\n5\n", "psz(1< <=800!):="},
      {"801 points", "x", {"0", "1", "801"}, "0\n1\n801\n5\n", "psz(1< <=800!):="},
      {"a count that is no whole number",
       "x",
       {"0", "1", "2.5"},
       "0\n1\n2.5\n5\n",
       "psz(1< <=800!):="},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    e2e::TempDir dialogueDir, batchDir;
    const e2e::HeadlessRun dialogue =
        e2e::RunHeadless(EXPRCALC_BIN, row.expression + "\n" + row.dialogueKeys + "\nvege\n", {},
                         dialogueDir.path());
    ASSERT_EQ(dialogue.exitCode, 0);
    ASSERT_FALSE(dialogue.dumps.empty());
    const std::string& pass = dialogue.dumps.front();
    const std::size_t first = pass.find(row.prompt);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(pass.find(row.prompt, first + 1), std::string::npos) << "asked again";
    EXPECT_TRUE(dialogueDir.Exists("munka1.tmp"));

    std::vector<std::string> args{"-e", row.expression, "--interval"};
    args.insert(args.end(), row.badInterval.begin(), row.badInterval.end());
    const e2e::HeadlessRun batch = e2e::RunHeadless(EXPRCALC_BIN, "", args, batchDir.path());
    EXPECT_EQ(batch.exitCode, 64);
    EXPECT_EQ(batch.err.rfind("exprcalc: --interval: ", 0), 0u) << batch.err;
    EXPECT_FALSE(batchDir.Exists("munka1.tmp"));

    // The good words give both the same file.
    const e2e::HeadlessRun good = e2e::RunHeadless(
        EXPRCALC_BIN, "", {"-e", row.expression, "--interval", "0", "1", "5"}, batchDir.path());
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_EQ(batchDir.Read("munka1.tmp"), dialogueDir.Read("munka1.tmp"));
  }
}

}  // namespace
