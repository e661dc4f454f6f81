// The stepper's loop: the prompt, the names' values, the steps of each expression.
#include "exprcalc/step.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "exprcalc/evaluate_walk.h"
#include "exprcalc/names.h"
#include "exprcalc/parameters.h"
#include "exprcalc/pass.h"
#include "exprcalc/pipeline.h"
#include "exprcalc/step_record.h"
#include "exprcalc/trace.h"

namespace calc {

namespace {

constexpr std::string_view kInputArrow = "----> ";

// The prompt screen with `text` after the arrow (for a text that was not typed there).
void ShowPrompt(std::string_view text) {
  const StepTexts& texts = StepTextsOf(con::ScreenLanguage());
  con::ShowStepperPrompt(texts.conversionLineTitle, texts.dialogueTitle, con::ScreenLanguage());
  con::Output().Write(kInputArrow);
  con::Output().Write(text);
}

// Reads an expression at the prompt; returns it with every blank removed.
std::string ReadStepExpression() {
  ShowPrompt("");
  std::string line = con::Input().ReadLine(255, con::LineHistory::lhExpressions);
  std::erase(line, ' ');
  return line;
}

const Assignment* FindAssignment(std::span<const Assignment> assignments, const TokenText& name) {
  for (const Assignment& assignment : assignments) {
    if (assignment.name == name) return &assignment;
  }
  return nullptr;
}

bool IsIndependent(const TokenText& name) {
  return name.view() == "X" || name.view() == "Y";
}

// Gives every name of `formula` its value: the given ones from `assignments`, the others asked
// in the prompt screen's dialogue (the parameters first, as the dialogue asks them, then X and
// Y); `x` and `y` get the independent variables' values (0 where the expression has none).
void SetNameValues(std::string_view text, std::span<const Assignment> assignments, Formula& formula,
                   r6::Real6& x, r6::Real6& y) {
  VariableTable& vars = formula.vars;
  std::vector<TokenText> known;
  bool parametersAsked = false;
  bool independentsAsked = false;
  for (std::size_t i = 0; i < vars.nameCount; ++i) {
    NameEntry& entry = vars.entries[i];
    const Assignment* given = FindAssignment(assignments, entry.name);
    if (given == nullptr) {
      (IsIndependent(entry.name) ? independentsAsked : parametersAsked) = true;
      continue;
    }
    entry.value = given->value;
    known.push_back(entry.name);
    if (entry.name.view() == "X") x = given->value;
    if (entry.name.view() == "Y") y = given->value;
  }
  if (!parametersAsked && !independentsAsked) return;
  ShowPrompt(text);
  con::OpenStepperDialogue();
  if (parametersAsked) AskParameterValues(vars, known);
  if (!independentsAsked) return;
  for (std::size_t i = 0; i < vars.nameCount; ++i) {
    const TokenText& name = vars.entries[i].name;
    if (!IsIndependent(name) || FindAssignment(assignments, name) != nullptr) continue;
    (name.view() == "X" ? x : y) = AskIndependentValue(name);
  }
}

}  // namespace

con::Stepping StepExpression(std::string_view text, std::span<const Assignment> assignments) {
  ExpressionTrace trace;
  trace.text = text;
  TraceRecorder recorder(trace);
  CompiledExpression compiled = CompileExpression(text, recorder);
  if (compiled.Accepted()) {
    Formula& formula = compiled.formula;
    SetNameValues(text, assignments, formula, trace.x, trace.y);
    SubstituteParameters(formula);
    trace.polish = formula.polish;
    EvaluationRecorder evaluation(trace);
    trace.result = Evaluate(formula, trace.x, trace.y, evaluation);
  }
  return StepsOfTrace(trace, con::ScreenLanguage());
}

void StepThroughExpressions(const StepRequest& request) {
  con::FollowTerminalSize();
  std::optional<std::string> text = request.expression;
  for (;;) {
    if (!text) {
      text = ReadStepExpression();
      if (*text == kEndWord) break;
    }
    const con::Stepping stepping = StepExpression(*text, request.assignments);
    if (con::RunStepper(stepping, con::ScreenLanguage()) == con::StepperExit::sxEnd) break;
    text.reset();
  }
  con::SetWindow(1, 1, con::ScreenColumns(), con::ScreenRows());
  con::SetAttribute(con::kNormalAttribute);
  con::ClearWindow();
}

}  // namespace calc
