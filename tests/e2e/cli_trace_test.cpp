// The traces through the real binaries: golden traces of exprcalc --trace and exprpfx --trace,
// their exit codes, the JSON form read back and checked against the text form step by step, and
// exprpfx's files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "console/trace_text.h"
#include "harness/headless.h"

namespace {

using nlohmann::json;

// Runs exprcalc and exprpfx with --trace and checks the text form in two ways: against golden
// files, and against the JSON form of the same run. ReadSharedTrace checks the fields both
// programs have in common and hands back the steps; ConversionTable and EvaluationTable then
// rebuild from the JSON the tables that the text must contain. So a step that differs between the
// two forms fails even when the golden file agrees with the text. The remaining tests cover
// standard input, tabulations, usage errors and the files exprpfx reads and writes.
std::string GoldenPath(const std::string& name) {
  return std::string(E2E_GOLDEN_DIR) + "/trace/" + name;
}

// Compares `out` with the golden file; EXPR_UPDATE_GOLDEN=1 writes it instead.
void ExpectGolden(const std::string& name, const std::string& out) {
  // Being set is enough, whatever the value, even 0. An update run compares nothing here, so read
  // the changed files before keeping them.
  if (std::getenv("EXPR_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(GoldenPath(name), std::ios::binary) << out;
    return;
  }
  EXPECT_EQ(out, e2e::ReadFileBytes(GoldenPath(name))) << name;
}

// A JSON text as the text form shows it: the one control byte the tests use, the tab, by the
// screen's glyph for it.
std::string Shown(std::string text) {
  // Ends because the glyph put in holds no tab itself; each pass swaps one byte for the three of
  // the glyph.
  for (std::size_t at; (at = text.find('\t')) != std::string::npos;) text.replace(at, 1, "\u25CB");
  return text;
}

// The last conversion step has no token: null in the JSON, the word end in the text's table.
std::string Text(const json& value) {
  return value.is_null() ? "end" : Shown(value.get<std::string>());
}

std::string Joined(const json& array) {
  std::string out;
  for (const json& item : array) out += (out.empty() ? "" : " ") + Shown(item.get<std::string>());
  return out;
}

// The part both programs' JSON traces share, read by the one reader below: "tokens" (text, kind,
// column, a number's value), "conversion" (token, column, action, moves, stack, output) and
// "polish" (text, kind, a number's value). Every field is checked for its type.
struct SharedTrace {
  std::vector<std::string> tokenTexts;
  // Runs parallel to tokenTexts: entry i of both belongs to token i.
  std::vector<std::size_t> columns;
  // Kept as JSON because ConversionTable builds its rows straight from the steps.
  json conversion;
  std::vector<std::string> polishTexts;
};

// The full set of actions a step may name. An action new to either program has to be added here,
// or ReadSharedTrace fails on it.
const std::vector<std::string> kActions{"output",
                                        "pushed",
                                        "popped-by-priority",
                                        "prefix-waiting",
                                        "parenthesis-opened",
                                        "parenthesis-closed",
                                        "unmatched-close",
                                        "stack-full",
                                        "end"};

// The column is checked both ways: tokens read from the input must have one, tokens of the Polish
// form must not. ASSERT needs a function returning void and leaves just this helper, so the caller
// goes on with its own checks.
void ExpectTokenEntry(const json& token, bool withColumn) {
  ASSERT_TRUE(token.is_object());
  EXPECT_TRUE(token["text"].is_string());
  EXPECT_TRUE(token["kind"].is_string());
  EXPECT_EQ(token.contains("column"), withColumn);
  if (withColumn) {
    EXPECT_TRUE(token["column"].is_number_unsigned());
  }
  if (token.contains("value")) {
    EXPECT_EQ(token["kind"], "number");
    // A value has a fixed width: sign or blank, digit, point, ten digits, E, sign and two digits
    // make 1+1+1+10+1+1+2 = 17, as in " 2.0000000000E+00".
    EXPECT_EQ(token["value"].get<std::string>().size(), 17u);
  }
}

// Uses EXPECT throughout, since ASSERT cannot return from a function with a result. A missing
// top-level part makes at() throw, which gtest reports as a failure.
SharedTrace ReadSharedTrace(const json& trace) {
  SharedTrace shared;
  for (const json& token : trace.at("tokens")) {
    ExpectTokenEntry(token, true);
    shared.tokenTexts.push_back(token["text"]);
    shared.columns.push_back(token["column"]);
  }
  shared.conversion = trace.at("conversion");
  for (std::size_t i = 0; i < shared.conversion.size(); ++i) {
    const json& step = shared.conversion[i];
    // Each step but the last handles the token of the same index; the last empties the stack and
    // has neither token nor column. For 1+2 that means steps for 1, + and 2, then end.
    const bool last = i + 1 == shared.conversion.size();
    EXPECT_EQ(step["token"].is_null(), last);
    EXPECT_EQ(step["column"].is_null(), last);
    if (!last) {
      // at() throws if the steps before the end outnumber the tokens, so a surplus step cannot
      // slip through.
      EXPECT_EQ(step["token"], shared.tokenTexts.at(i));
      EXPECT_EQ(step["column"], shared.columns.at(i));
    }
    EXPECT_NE(std::find(kActions.begin(), kActions.end(), step["action"]), kActions.end())
        << step["action"];
    EXPECT_EQ(step["action"] == "end", last);
    for (const char* list : {"moves", "stack", "output"}) {
      EXPECT_TRUE(step[list].is_array()) << list;
      for (const json& item : step[list]) EXPECT_TRUE(item.is_string()) << list;
    }
  }
  for (const json& token : trace.at("polish")) {
    ExpectTokenEntry(token, false);
    shared.polishTexts.push_back(token["text"]);
  }
  // back() on an empty array is undefined, hence the guard.
  if (!shared.conversion.empty()) {
    std::vector<std::string> output;
    for (const json& text : shared.conversion.back()["output"]) output.push_back(text);
    EXPECT_EQ(output, shared.polishTexts) << "the last step's output is the Polish form";
  }
  return shared;
}

std::string MovesText(const json& moves) {
  std::string out;
  for (const json& move : moves) out += (out.empty() ? "" : ", ") + move.get<std::string>();
  return out;
}

// The conversion table the text form must hold, made from the JSON's steps.
std::string ConversionTable(const json& steps) {
  // The heading is laid out together with the rows, so it takes part in the column widths.
  std::vector<std::vector<std::string>> rows{
      {"step", "token", "action", "moves", "stack", "output"}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const json& step = steps[i];
    // Steps are counted from 1 in the text, from 0 in the array.
    rows.push_back({std::to_string(i + 1), Text(step["token"]), step["action"].get<std::string>(),
                    MovesText(step["moves"]), Joined(step["stack"]), Joined(step["output"])});
  }
  // The blank line and the title are part of the text searched for, which ties the match to the
  // start of the section.
  return "\nconversion\n" + con::AlignColumns(rows);
}

// Unlike ConversionTable it returns the bare table, without a title. A value that is not negative
// starts with a blank, so two such values on the stack stand two blanks apart.
std::string EvaluationTable(const json& steps) {
  std::vector<std::vector<std::string>> rows{{"step", "token", "stack"}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    std::string stack;
    for (const json& value : steps[i]["stack"]) {
      EXPECT_EQ(value.get<std::string>().size(), 17u);
      stack += (stack.empty() ? "" : " ") + value.get<std::string>();
    }
    rows.push_back({std::to_string(i + 1), Text(steps[i]["token"]), stack});
  }
  return con::AlignColumns(rows);
}

struct CalculatorCase {
  // The golden file's name without .txt, and the label of the case when it fails.
  const char* golden;
  std::vector<std::string> args;
  // 0 when a value came out, 3 when the expression was refused, 4 when its evaluation failed.
  int exitCode;
};

// Both tests below walk this table, so a new row needs a golden file and must also hold in the
// JSON comparison.
const CalculatorCase kCalculatorCases[] = {
    {"a_sin_x_plus_1", {"-e", "a*sin(x)+1", "A=2", "X=1"}, 0},
    {"two_times_minus_sin", {"-e", "2*-SIN(X)", "X=1"}, 0},
    {"minus_sin", {"-e", "-SIN(X)", "X=1"}, 0},
    {"one_plus_minus_sin", {"-e", "1+-SIN(X)", "X=1"}, 0},
    {"nested_parentheses", {"-e", "((1+2)*(3-(4/5)))/(x-y)", "X=3", "Y=1"}, 0},
    {"powers", {"-e", "2^3^2+2^-1"}, 0},
    {"power_of_a_negative_base", {"-e", "-2^2"}, 0},
    {"power_not_whole_of_a_negative_base", {"-e", "(-8)^0.5"}, 4},
    {"every_function",
     {"-e",
      "ABS(-1)+ARCTAN(1)+COS(0)+EXP(1)+FRAC(2.5)+INT(2.5)+LN(2)+ROUND(2.5)+SQR(3)+SQRT(4)+"
      "SIN(1)+TRUNC(-2.7)"},
     0},
    {"division_by_zero", {"-e", "1/(x-1)", "X=1"}, 4},
    {"refused_operator", {"-e", "1 + * 2"}, 3},
    {"refused_unbalanced", {"-e", "sin(x"}, 3},
    {"refused_empty", {"-e", ""}, 3},
    {"refused_no_function", {"-e", "sinn(x)"}, 3},
    {"refused_exponent", {"-e", "2*1e3"}, 3},
    {"parameter_hidden_by_the_listing", {"-p", "-e", "a*x", "A=0.0001", "X=1"}, 0},
};

// The golden traces are Hungarian, as the system's messages are.
TEST(CalculatorTrace, GoldenTracesAndExitCodes) {
  for (const CalculatorCase& c : kCalculatorCases) {
    SCOPED_TRACE(c.golden);
    e2e::TempDir dir;
    std::vector<std::string> args{"--trace"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const e2e::HeadlessRun run =
        e2e::RunHeadless(EXPRCALC_BIN, "", args, dir.path(), {{"LC_ALL", "hu_HU.UTF-8"}});
    EXPECT_EQ(run.exitCode, c.exitCode);
    // Refusals and faults are part of the trace here, so even the failing cases leave standard
    // error empty.
    EXPECT_EQ(run.err, "");
    ExpectGolden(std::string(c.golden) + ".txt", run.out);
  }
}

// Runs each case twice with the same arguments but for --json, then looks in the text for the
// pieces rebuilt from the JSON. Both runs get the same environment, so their messages come in the
// same language and can be compared.
TEST(CalculatorTrace, JsonCarriesTheSameStepsAsTheText) {
  for (const CalculatorCase& c : kCalculatorCases) {
    SCOPED_TRACE(c.golden);
    e2e::TempDir dir;
    std::vector<std::string> args{"--trace"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const std::string text = e2e::RunHeadless(EXPRCALC_BIN, "", args, dir.path()).out;
    args.push_back("--json");
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, "", args, dir.path());
    EXPECT_EQ(run.exitCode, c.exitCode);
    ASSERT_EQ(run.out.back(), '\n');
    // The first newline being the last byte proves that the whole object stands on a single line.
    ASSERT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line";
    const json trace = json::parse(run.out);
    EXPECT_NE(text.find("expression  " + trace["expression"].get<std::string>() + "\n"),
              std::string::npos);
    for (const json& token : trace["tokens"]) {
      ExpectTokenEntry(token, true);
      // Stricter than the helper, which allows a number without a value: here a number must have
      // one.
      EXPECT_EQ(token.contains("value"), token["kind"] == "number");
    }
    if (trace.contains("error")) {
      // A refused expression never reaches conversion, so its trace stops at the tokens and the
      // error.
      EXPECT_FALSE(trace.contains("conversion") || trace.contains("evaluation"));
      const json& error = trace["error"];
      // The refusals in this table have a numeric code; get<int> would throw on a null one.
      EXPECT_NE(text.find(error["message"].get<std::string>() + " (" +
                          std::to_string(error["code"].get<int>()) + ")"),
                std::string::npos);
      // The label "expression  " takes 12 characters and columns count from 1, so column 5 needs
      // 12 + 5 - 1 = 16 blanks to put the caret under the fifth character. A null column means no
      // caret line.
      const std::string caret =
          error["column"].is_null()
              ? ""
              : "\n" + std::string(12 + error["column"].get<std::size_t>() - 1, ' ') + "^\n";
      // Holds as long as no refused expression in the table contains the power sign, which would
      // be found as a caret.
      EXPECT_EQ(text.find("^") != std::string::npos, !caret.empty());
      if (!caret.empty()) {
        EXPECT_NE(text.find(caret), std::string::npos);
      }
      continue;
    }
    const SharedTrace shared = ReadSharedTrace(trace);
    EXPECT_NE(text.find(ConversionTable(shared.conversion)), std::string::npos);
    EXPECT_NE(text.find(EvaluationTable(trace["evaluation"])), std::string::npos);
    // The listing's line of the Polish form, its blanks squeezed, is the JSON's texts.
    const std::size_t converted = text.find("converted    ");
    ASSERT_NE(converted, std::string::npos);
    // 13 is the length of the label "converted    ", nine letters and four blanks; the line runs
    // from there up to its newline.
    std::string line = text.substr(converted + 13, text.find('\n', converted) - converted - 13);
    // Drops one blank of a pair until no pair is left: three blanks become two, then one.
    for (std::size_t at; (at = line.find("  ")) != std::string::npos;) line.erase(at, 1);
    // A listed number can begin with a blank in place of its sign, which would leave one at the
    // head of the line.
    if (line.starts_with(' ')) line.erase(0, 1);
    std::string polish;
    for (const std::string& token : shared.polishTexts)
      polish += (polish.empty() ? "" : " ") + token;
    EXPECT_EQ(line, polish);
    for (const json& token : trace["substituted"]) ExpectTokenEntry(token, false);
    // A trace that was not refused ends in either a value or a fault, and the exit code has to
    // agree with which.
    EXPECT_EQ(trace.contains("value"), c.exitCode == 0);
    if (trace.contains("value")) {
      EXPECT_NE(text.find("\nvalue  " + trace["value"].get<std::string>() + "\n"),
                std::string::npos);
      // The value is the one the batch mode prints without a trace (after the listing of -p).
      std::vector<std::string> plain(c.args);
      const std::string out = e2e::RunHeadless(EXPRCALC_BIN, "", plain, dir.path()).out;
      // Starting at size - 2 steps over the final newline, so this finds the one before the last
      // line. With a single line there is none, and the line starts at 0.
      const std::size_t lastLine = out.rfind('\n', out.size() - 2);
      EXPECT_EQ(out.substr(lastLine == std::string::npos ? 0 : lastLine + 1),
                trace["value"].get<std::string>() + "\n");
    } else {
      EXPECT_NE(text.find("\nfault  " + trace["fault"]["message"].get<std::string>()),
                std::string::npos);
    }
  }
}

TEST(CalculatorTrace, UsageErrorsAndLinesOfStandardInput) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    // The text up to the first newline; a hint on the lines after it is not compared.
    std::string firstLine;
  };
  const Row rows[] = {
      {"json without trace", {"-e", "1", "--json"}, "exprcalc: option '--json' needs --trace"},
      {"html without trace", {"-e", "1", "--html"}, "exprcalc: option '--html' needs --trace"},
      {"html and json",
       {"--trace", "--json", "--html", "-e", "1"},
       "exprcalc: --json and --html exclude each other"},
      {"a page of the lines of standard input",
       {"--trace", "--html", "-e", "-"},
       "exprcalc: --html makes the page of one expression: give it with -e EXPR, not -e -"},
      {"a variable without its value, as without the trace",
       {"--trace", "-e", "x+1"},
       "exprcalc: X needs a value (X=VALUE), or --interval for a tabulation"},
      {"a tabulation without its variable, as without the trace",
       {"--trace", "-e", "2", "--interval", "0", "1", "5"},
       "exprcalc: --interval needs X or Y in the expression"},
      {"a parameter without its value",
       {"--trace", "-e", "a+1"},
       "exprcalc: the parameter A needs a value (A=VALUE)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    e2e::TempDir dir;
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, "", row.args, dir.path());
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), row.firstLine);
  }

  e2e::TempDir dir;
  // Four lines give traces: a value, a fault (4), a refusal (3) and a value. The word vege ends
  // the input, so the 3 after it gives none. The status is 4 because the fault came before the
  // refusal.
  const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, "1+1\nln(0)\nsin(\n2\nvege\n3\n",
                                                {"--trace", "--json", "-e", "-"}, dir.path());
  EXPECT_EQ(run.exitCode, 4) << "the first failure's";
  std::vector<json> traces;
  // Cuts the output at each newline; text after the last newline would be left out.
  for (std::size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1)
    traces.push_back(json::parse(run.out.substr(at, end - at)));
  // Has to stop the test on a mismatch, since the lines below index the traces.
  ASSERT_EQ(traces.size(), 4u);
  EXPECT_EQ(traces[0]["value"], " 2.0000000000E+00");
  EXPECT_TRUE(traces[1].contains("fault"));
  EXPECT_EQ(traces[2]["error"]["code"], 12);
  EXPECT_EQ(traces[3]["value"], " 2.0000000000E+00");
}

// With -e -, every line gives one JSON object, a refusal before the checker or by the batch
// rules as its error (the code null), and the run goes on.
TEST(CalculatorTrace, EveryLineOfStandardInputGivesOneJsonObject) {
  struct Row {
    std::string line;
    std::string message;  // empty: a value
  };
  // Values stand first and last to show that the refusals between them do not stop the run. In the
  // second row \xFF is the third byte, hence byte 3. The bytes E2 82 AC are well-formed UTF-8, the
  // euro sign, and are refused for the character, not the encoding.
  const Row rows[] = {
      {"1+1", ""},
      {"1+\xFF", "the expression is not valid UTF-8: a byte that starts no character at byte 3"},
      {std::string(200, '1'),
       "the expression has 200 characters; the calculator takes at most 126"},
      {"1+\x01", "the expression has a control character"},
      {"1+\xE2\x82\xAC", "the expression has a character the calculator cannot take"},
      {"x+1", "X needs a value (X=VALUE), or --interval for a tabulation"},
      {"2*3", ""},
  };
  std::string input;
  for (const Row& row : rows) input += row.line + "\n";
  e2e::TempDir dir;
  const e2e::HeadlessRun run =
      e2e::RunHeadless(EXPRCALC_BIN, input, {"--trace", "--json", "-e", "-"}, dir.path());
  // The first failure, the line with the invalid byte, sets the status.
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_EQ(run.err, "") << "the JSON tells every refusal";
  std::vector<json> traces;
  for (std::size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1)
    traces.push_back(json::parse(run.out.substr(at, end - at)));
  // One object for each line, in the order of the lines, which is what lets the loop pair them by
  // index.
  ASSERT_EQ(traces.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    if (rows[i].message.empty()) {
      EXPECT_TRUE(traces[i].contains("value"));
      continue;
    }
    // Null tells these refusals from the checker's, which have a number, such as 12 for an
    // unclosed sin( above.
    EXPECT_TRUE(traces[i]["error"]["code"].is_null());
    EXPECT_EQ(traces[i]["error"]["message"], rows[i].message);
    EXPECT_FALSE(traces[i].contains("conversion"));
  }
}

// The trace of a tabulation: the conversion once, the evaluation of the first point, the count of
// the points; the work file is the batch run's, byte for byte, and -p adds the listing lines.
TEST(CalculatorTrace, ATabulationTracesItsFirstPointAndWritesTheWorkFile) {
  struct Row {
    std::vector<std::string> tabulation;
    // Also decides the expression and the number of points further down: munka1.tmp stands for the
    // interval, munka2.tmp for the grid.
    const char* workFile;
    const char* x;
    // The interval has no second variable, and its trace gives y as zero.
    const char* y;
  };
  // An interval is start, end and count; a grid is the same three for x and then for y. The first
  // point is therefore x = 0.5 in one row and (1, -1) in the other.
  const Row rows[] = {
      {{"--interval", "0.5", "1", "5"}, "munka1.tmp", " 5.0000000000E-01", " 0.0000000000E+00"},
      {{"--grid", "1", "2", "3", "-1", "1", "2"},
       "munka2.tmp",
       " 1.0000000000E+00",
       "-1.0000000000E+00"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.workFile);
    const std::string expression = std::string(row.workFile) == "munka1.tmp" ? "x*x" : "x*y";
    std::vector<std::string> plain{"-e", expression};
    plain.insert(plain.end(), row.tabulation.begin(), row.tabulation.end());
    e2e::TempDir batchDir;
    // The run without a trace goes to a directory of its own, so its work file survives as the
    // reference for the traced run's.
    ASSERT_EQ(e2e::RunHeadless(EXPRCALC_BIN, "", plain, batchDir.path()).exitCode, 0);

    // The order matters: the text run further down drops element 1, which must be --json.
    std::vector<std::string> traced{"--trace", "--json", "-p"};
    traced.insert(traced.end(), plain.begin(), plain.end());
    e2e::TempDir dir;
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRCALC_BIN, "", traced, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    const json trace = json::parse(run.out);
    EXPECT_EQ(trace["x"], row.x);
    EXPECT_EQ(trace["y"], row.y);
    // The grid has 3 values of x times 2 of y, 6 points; the first is traced and the other 5 are
    // followed.
    const std::size_t points = std::string(row.workFile) == "munka1.tmp" ? 5 : 6;
    EXPECT_EQ(trace["tabulation"],
              json({{"points", points}, {"followed", points - 1}, {"written", row.workFile}}));
    // The two lines -p adds: the expression as written, then its Polish form.
    EXPECT_EQ(trace["listing"], json({expression == "x*x" ? "X * X" : "X * Y",
                                      expression == "x*x" ? "X X *" : "X Y *"}));
    EXPECT_EQ(dir.Read(row.workFile), batchDir.Read(row.workFile));

    traced.erase(traced.begin() + 1);  // the text form
    e2e::TempDir textDir;
    const std::string text = e2e::RunHeadless(EXPRCALC_BIN, "", traced, textDir.path()).out;
    EXPECT_NE(
        text.find("\ntabulation  " + std::to_string(points) + " points: the first traced, " +
                  std::to_string(points - 1) + " followed; written to " + row.workFile + "\n"),
        std::string::npos)
        << text;
  }

  // A later point's fault: the trace of the first, then the batch run's line and status.
  e2e::TempDir dir;
  // The points are 0, 1 and 2. The first gives 1/(0-1) = -1 and is traced; the second divides by
  // zero and ends the run.
  const e2e::HeadlessRun run = e2e::RunHeadless(
      EXPRCALC_BIN, "", {"--trace", "-e", "1/(x-1)", "--interval", "0", "2", "3"}, dir.path());
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_NE(run.out.find("\nvalue  -1.0000000000E+00\n"), std::string::npos) << run.out;
  // Compared as a prefix, which leaves the wording of the fault open.
  EXPECT_EQ(run.err.rfind("exprcalc: 1/(x-1): at x = 1.0000000000E+00: ", 0), 0u) << run.err;
  // A tabulation that fails at a point leaves no work file behind.
  EXPECT_FALSE(dir.Exists("munka1.tmp"));
}

// ---- exprpfx ---------------------------------------------------------------------------------

struct StageCase {
  const char* golden;
  // What goes into lexKif.txt: one token a line as a code, a blank and the text, closed by CR and
  // LF.
  std::string tokenFile;
};

// 101 opening parentheses that are never closed, then X + 1: 104 tokens, for the case of the full
// stack.
std::string FullStackFile() {
  std::string file;
  for (int i = 0; i < 101; ++i) file += "2 (\r\n";
  return file + "1 X\r\n2 +\r\n0 1\r\n";
}

// The last row mixes operation names with a variable whose text has the byte 82 and a tab, which
// checks how such bytes are shown.
const StageCase kStageCases[] = {
    {"stage_example", "2 SIN\r\n2 (\r\n1 X\r\n2 )\r\n2 +\r\n0 2\r\n2 *\r\n2 PI\r\n"},
    {"stage_unmatched_close", "1 A\r\n2 *\r\n1 B\r\n2 )\r\n2 -\r\n0 1\r\n"},
    {"stage_full_stack", FullStackFile()},
    {"stage_unknown_operations", "1 A\r\n2 MOD\r\n1 B\r\n2 +\r\n2 TG\r\n2 NOT\r\n1 \x82X\t\r\n"},
};

// Runs each token file three times: the text trace, the dialogue in another directory, and the
// JSON trace. The first two must write the same pfKif.txt; the JSON must tell the same steps and
// the same tokens as that file.
TEST(StageTrace, GoldenTracesAndThePolishFormFile) {
  for (const StageCase& c : kStageCases) {
    SCOPED_TRACE(c.golden);
    e2e::TempDir dir;
    dir.Write("lexKif.txt", c.tokenFile);
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRPFX_BIN, "", {"--trace"}, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    ExpectGolden(std::string(c.golden) + ".txt", run.out);

    // The file is the one the dialogue writes.
    e2e::TempDir dialogue;
    dialogue.Write("lexKif.txt", c.tokenFile);
    ASSERT_EQ(e2e::RunHeadless(EXPRPFX_BIN, "", {}, dialogue.path()).exitCode, 0);
    EXPECT_EQ(dir.Read("pfKif.txt"), dialogue.Read("pfKif.txt"));

    // The JSON form: the same steps and the written tokens.
    const e2e::HeadlessRun jsonRun =
        e2e::RunHeadless(EXPRPFX_BIN, "", {"--trace", "--json", "--no-output"}, dir.path());
    EXPECT_EQ(jsonRun.exitCode, 0);
    const json trace = json::parse(jsonRun.out);
    const SharedTrace shared = ReadSharedTrace(trace);
    EXPECT_NE(run.out.find(ConversionTable(shared.conversion)), std::string::npos);
    EXPECT_TRUE(trace["written"].is_null());
    std::string lines;
    for (const json& token : trace["polish"]) {
      const std::string kind = token["kind"];
      // Turns a kind back into the code of the token file: number 0, variable 1, anything else 2,
      // so an operator + becomes the line "2 +".
      const std::string code = kind == "number" ? "0" : kind == "variable" ? "1" : "2";
      lines += code + " " + token["text"].get<std::string>() + "\r\n";
    }
    // The JSON gives the byte 82 as the two bytes C3 A9, so lines rebuilt from it cannot be
    // compared with the file's bytes.
    if (c.tokenFile.find('\x82') == std::string::npos) {
      EXPECT_EQ(lines, dir.Read("pfKif.txt"));
    }
  }
}

TEST(StageTrace, TextsAreUtf8AndControlBytesEscapedInJson) {
  e2e::TempDir dir;
  dir.Write("lexKif.txt", "1 \x82X\t\r\n");
  const e2e::HeadlessRun run =
      e2e::RunHeadless(EXPRPFX_BIN, "", {"--trace", "--json", "--no-output"}, dir.path());
  // The raw output must hold the tab as backslash and t; the parsed text on the next line has the
  // tab itself again.
  EXPECT_NE(run.out.find("\"text\":\"\xC3\xA9X\\t\""), std::string::npos) << run.out;
  EXPECT_EQ(json::parse(run.out)["tokens"][0]["text"], "\xC3\xA9X\t");
}

// Each block works in a new directory, so no file of one case is there for the next. File errors
// end with 1, usage errors with 64.
TEST(StageTrace, FilesAndErrors) {
  {
    SCOPED_TRACE("no token file");
    e2e::TempDir dir;
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRPFX_BIN, "", {"--trace"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "exprpfx: cannot read lexKif.txt: No such file or directory\n");
    EXPECT_FALSE(dir.Exists("pfKif.txt"));
  }
  {
    SCOPED_TRACE("a token file that is a directory");
    e2e::TempDir dir;
    // On Linux a directory can be opened for reading and fails at the first read, so this reaches
    // a later error than the missing file does.
    ASSERT_EQ(mkdir(dir.File("lexKif.txt").c_str(), 0755), 0);
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRPFX_BIN, "", {"--trace"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "exprpfx: cannot read lexKif.txt: Is a directory\n");
  }
  {
    SCOPED_TRACE("--no-output leaves the old file; without it the file is replaced");
    e2e::TempDir dir;
    dir.Write("lexKif.txt", "1 X\r\n");
    dir.Write("pfKif.txt", "old");
    EXPECT_EQ(e2e::RunHeadless(EXPRPFX_BIN, "", {"--trace", "--no-output"}, dir.path()).exitCode,
              0);
    EXPECT_EQ(dir.Read("pfKif.txt"), "old");
    // chmod sets the mode exactly, whatever the umask. 0640 differs from the 0644 a new file gets
    // under the common umask 022, so a replacement that lost the old mode would show.
    ASSERT_EQ(chmod(dir.File("pfKif.txt").c_str(), 0640), 0);
    EXPECT_EQ(e2e::RunHeadless(EXPRPFX_BIN, "", {"--trace"}, dir.path()).exitCode, 0);
    EXPECT_EQ(dir.Read("pfKif.txt"), "1 X\r\n");
    struct stat info {};
    ASSERT_EQ(stat(dir.File("pfKif.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the old file's mode is kept";
  }
  {
    SCOPED_TRACE("a pfKif.txt that cannot be replaced");
    e2e::TempDir dir;
    dir.Write("lexKif.txt", "1 X\r\n");
    // A directory holding the output's name makes the write fail while the token file stays
    // readable.
    ASSERT_EQ(mkdir(dir.File("pfKif.txt").c_str(), 0755), 0);
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRPFX_BIN, "", {"--trace"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    // A failed write also keeps the trace from being printed.
    EXPECT_EQ(run.out, "");
    // The reason after the prefix is left open.
    EXPECT_EQ(run.err.rfind("exprpfx: cannot write pfKif.txt: ", 0), 0u) << run.err;
  }
  // Refused are options given without the --trace they need, a file name beside --trace, and
  // --html both alone and together with --json.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--json"},
                                             {"--no-output"},
                                             {"--trace", "in.txt"},
                                             {"--html"},
                                             {"--trace", "--json", "--html"}}) {
    SCOPED_TRACE(args.back());
    e2e::TempDir dir;
    const e2e::HeadlessRun run = e2e::RunHeadless(EXPRPFX_BIN, "", args, dir.path());
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
