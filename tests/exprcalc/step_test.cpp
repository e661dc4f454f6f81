// The calculator's stepper record against its trace: over random accepted expressions every step
// of the stepper is the JSON trace's step (the token read, the stack, the output; the evaluation's
// token and value stack, then the value or the fault), and a sentence names every operator its
// step pops, in Hungarian and in English; a refused text gives the caret's column.
#include "exprcalc/step.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "console/codepage.h"
#include "console/testing.h"
#include "exprcalc/pass.h"
#include "exprcalc/step_record.h"
#include "exprcalc/trace.h"
#include "logic_test_support.h"
#include "system/messages.h"

namespace calc {
namespace {

using testing::R;
using testing::RandomExpression;

// The stepper's texts are bytes of code page 437 and the JSON is UTF-8, so accented letters and
// special signs compare equal only after this conversion.
std::string Utf8(std::string_view bytes) {
  return con::BytesToUtf8(con::CodePage::cp437, bytes);
}

std::vector<std::string> Utf8Texts(const std::vector<std::string>& texts) {
  std::vector<std::string> converted;
  for (const std::string& text : texts) converted.push_back(Utf8(text));
  return converted;
}

// An element that is not a string makes get throw, so a trace of the wrong shape fails the test
// instead of comparing as empty text.
std::vector<std::string> JsonTexts(const nlohmann::json& array) {
  std::vector<std::string> texts;
  for (const nlohmann::json& text : array) texts.push_back(text.get<std::string>());
  return texts;
}

// The JSON trace of `text` at x and y, recorded as the batch mode records it.
nlohmann::json JsonTraceOf(std::string_view text, r6::Real6 x, r6::Real6 y) {
  ExpressionTrace trace;
  trace.text = text;
  TraceRecorder recorder(trace);
  CompiledExpression compiled = CompileExpression(text, recorder);
  if (compiled.Accepted()) {
    // The Polish form is copied only after the substitution, so that the trace holds the same
    // formula that Evaluate runs on. A refused text skips this block and leaves the evaluation
    // part of the trace as it was constructed.
    SubstituteParameters(compiled.formula);
    trace.polish = compiled.formula.polish;
    trace.x = x;
    trace.y = y;
    EvaluationRecorder evaluation(trace);
    trace.result = Evaluate(compiled.formula, x, y, evaluation);
  }
  return nlohmann::json::parse(FormatTraceJson(trace));
}

void ExpectConversionIsTheTraces(const con::StepperPhase& phase, const nlohmann::json& steps) {
  // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves only this
  // helper; the calling test goes on.
  ASSERT_EQ(phase.steps.size(), steps.size());
  for (std::size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("conversion step " + std::to_string(k + 1));
    const con::StepperStep& step = phase.steps[k];
    const nlohmann::json& traced = steps[k];
    // A step may have no token, but only where the trace has null; the column is compared only
    // when there is one.
    ASSERT_EQ(step.token.has_value(), !traced["token"].is_null());
    if (step.token) {
      EXPECT_EQ(phase.tokens.at(*step.token).column, traced["column"].get<std::size_t>());
    }
    EXPECT_EQ(Utf8Texts(step.stack), JsonTexts(traced["stack"]));
    EXPECT_EQ(Utf8Texts(step.output), JsonTexts(traced["output"]));
    // Each move of the form "pop +" is counted, and its operator, the text from position 4 on,
    // must occur in the step's sentence. Other moves are passed over.
    std::size_t pops = 0;
    for (const nlohmann::json& move : traced["moves"]) {
      const std::string text = move.get<std::string>();
      if (text.rfind("pop ", 0) != 0) continue;
      ++pops;
      EXPECT_NE(Utf8(step.rule).find(text.substr(4)), std::string::npos)
          << step.rule << " names the popped " << text;
    }
    // When a step pops several operators the sentence must also give their number, such as "2" for
    // two pops. Digits are the same bytes in code page 437, so no conversion is needed.
    if (pops > 1) {
      EXPECT_NE(step.rule.find(std::to_string(pops)), std::string::npos) << step.rule;
    }
    EXPECT_EQ(step.rule.find('{'), std::string::npos) << step.rule << ": every field filled";
  }
}

// The fault's text as the stepper's screen shows it, for the trace's text of it, which speaks the
// messages' language.
std::string ScreenFaultText(const std::string& message) {
  // The message is recognised by trying the codes from 1 up to efBadPolishForm, so a fault
  // numbered above that one would not be found. An unmatched message comes back unchanged.
  for (int code = 1; code <= static_cast<int>(EvalFault::efBadPolishForm); ++code) {
    const auto fault = static_cast<EvalFault>(code);
    if (Utf8(FaultText(fault, con::MessageLanguage())) == message) return Utf8(FaultText(fault));
  }
  return message;
}

void ExpectEvaluationIsTheTraces(const con::StepperPhase& phase, const nlohmann::json& trace) {
  const nlohmann::json& steps = trace["evaluation"];
  const bool fault = trace.contains("fault");
  // The trace lists the completed steps and keeps a fault apart, while the stepper shows the fault
  // as a step of its own. Three completed steps and a fault therefore make four stepper steps;
  // without a fault the counts are equal.
  ASSERT_EQ(phase.steps.size(), steps.size() + (fault ? 1 : 0));
  for (std::size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("evaluation step " + std::to_string(k + 1));
    const con::StepperStep& step = phase.steps[k];
    ASSERT_TRUE(step.token.has_value());
    EXPECT_EQ(phase.tokens.at(*step.token).text, steps[k]["token"].get<std::string>());
    EXPECT_EQ(Utf8Texts(step.stack), JsonTexts(steps[k]["stack"]));
  }
  const con::StepperStep& last = phase.steps.back();
  // The last step carries the outcome as a single output line: the value on its ordinary last
  // step, or the fault's text on the extra one.
  ASSERT_EQ(last.output.size(), 1u);
  if (!fault) {
    EXPECT_NE(last.output[0].find(trace["value"].get<std::string>()), std::string::npos);
    return;
  }
  const nlohmann::json& traced = trace["fault"];
  const std::string shown = ScreenFaultText(traced["message"].get<std::string>());
  EXPECT_NE(Utf8(last.output[0]).find(shown), std::string::npos);
  EXPECT_NE(Utf8(last.rule).find(shown), std::string::npos);
  ASSERT_EQ(last.token.has_value(), !traced["step"].is_null());
  if (last.token) {
    // The stepper's token index starts at 0 and the trace's step number at 1, so a fault at index
    // 4 is step 5. A fault tied to no token has null in the trace.
    EXPECT_EQ(*last.token + 1, traced["step"].get<std::size_t>());
  }
}

TEST(StepProperty, TheStepsAreTheTracesStepsOneForOne) {
  con::StartInProcess(con::CodePage::cp437, "");  // nothing is asked: X and Y are given
  // The fixed seed gives the same sequence of draws in every run, so a failure can be repeated.
  std::mt19937 random(20260101);
  // Both values are exact in binary, and the negative Y lies outside the real domain of LN and
  // SQRT, which helps to bring faults into the run.
  const r6::Real6 x = R(0.75), y = R(-1.5);
  const std::vector<Assignment> assignments{{TokenText::From("X"), x}, {TokenText::From("Y"), y}};
  int stepped = 0, faulted = 0;
  for (int n = 0; n < 1500; ++n) {
    const std::string text = RandomExpression(random, 4);
    // Texts that are too long or refused are skipped without being counted, which is why the
    // totals are checked after the loop.
    if (text.size() > 126 || !CompileExpression(text).Accepted()) continue;
    SCOPED_TRACE(text);
    // Every other expression in English: the sentences name the same operators in both.
    con::ChooseLanguage(stepped % 2 == 0 ? con::Language::lgHungarian : con::Language::lgEnglish);
    ++stepped;
    const con::Stepping stepping = StepExpression(text, assignments);
    const nlohmann::json trace = JsonTraceOf(text, x, y);
    ASSERT_EQ(stepping.phases.size(), 2u);
    EXPECT_EQ(stepping.phases[0].line, text);
    ExpectConversionIsTheTraces(stepping.phases[0], trace["conversion"]);
    ExpectEvaluationIsTheTraces(stepping.phases[1], trace);
    faulted += trace.contains("fault") ? 1 : 0;
  }
  // The language outlives this test, and the refusal test below expects Hungarian messages.
  con::ChooseLanguage(con::Language::lgHungarian);
  // Without these lower bounds the test would also pass if nearly every text were skipped or no
  // evaluation ever faulted.
  EXPECT_GT(stepped, 500);
  EXPECT_GT(faulted, 20) << "faults are among the cases";
}

TEST(Step, ARefusedTextGivesTheCheckersMessageAndTheCaretsColumn) {
  struct Case {
    const char* text;
    std::optional<std::size_t> column;
    const char* message;
  };
  // Columns count from 1: in "2+*3" the caret stands under the third character, the "*". The
  // unclosed "(1+2" has four characters and gives 5, the place just after its end. An empty text
  // has no column at all.
  const Case cases[] = {
      {"2+*3", 3, "Rossz helyen áll az operátor! (5)"},
      {"(1+2", 5, "Nincsnek párban a zárójelek! (12)"},
      {"", std::nullopt, "Ez egy üres kifejezés! (0)"},
  };
  con::StartInProcess(con::CodePage::cp437, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const con::Stepping stepping = StepExpression(c.text, {});
    ASSERT_TRUE(stepping.refusal.has_value());
    EXPECT_TRUE(stepping.phases.empty());
    EXPECT_EQ(stepping.refusal->column, c.column);
    EXPECT_EQ(Utf8(stepping.refusal->message), c.message);
  }
}

TEST(Step, NamesNotGivenAreAskedAndAnIndependentWithoutAValueIsZero) {
  // The 3 answers for A and the empty line leaves X without a value.
  con::StartInProcess(con::CodePage::cp437, "3\n\n");
  const con::Stepping stepping = StepExpression("A*X+1", {});
  ASSERT_EQ(stepping.phases.size(), 2u);
  // A has become a number, shown with two decimals, while X stays a name in the line although its
  // value is settled.
  EXPECT_EQ(stepping.phases[1].line, "3.00 X * 1.00 +");
  // X counts as 0, so the result is 3*0 + 1 = 1.
  EXPECT_EQ(stepping.phases[1].steps.back().output.at(0), ResultLine({R(1), EvalFault::efNone}));
}

}  // namespace
}  // namespace calc
