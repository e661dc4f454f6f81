// The calculator's loop: one pass reads an expression, compiles it, lists it, asks the parameters'
// values and evaluates or tabulates it; the key-wait line closes every pass.
#include "exprcalc/pass.h"

#include <string>

#include "console/console.h"
#include "console/page_text.h"
#include "exprcalc/formula.h"
#include "exprcalc/frame.h"
#include "exprcalc/listing.h"
#include "exprcalc/names.h"
#include "exprcalc/parameters.h"
#include "exprcalc/pipeline.h"
#include "exprcalc/random.h"
#include "exprcalc/tabulate.h"

namespace calc {

namespace {

using ResultLabel = con::Cp437Text<"eredmény:= ", "result:= ">;
using ErrorLabel = con::Cp437Text<"Hibás kifejezés:  ", "Bad expression:  ">;
constexpr std::string_view kErrorArrow = "  <--";
// Long enough to cover the status text below it, which ends in column 47.
using KeyWaitText = con::Cp437Text<"Nyomjon meg egy billentyût!", "Press a key to continue!">;
constexpr int kKeyWaitColumn = 25;
constexpr int kResultWidth = r6::kScientificWidth;

// The key-wait line over the status text, one key (both codes of an extended key, so that its
// second code cannot end the next pass's wait), and the whole screen cleared.
void WaitForKey() {
  con::SetWindow(1, 1, con::kColumns, con::kRows);
  con::MoveCursor(kKeyWaitColumn, con::kRows);
  con::Output().Write(KeyWaitText::Text());
  if (con::ReadKeyCode() == 0) (void)con::ReadKeyCode();
  con::ClearWindow();
}

// The listings, the dialogues and the value or tabulation of an accepted expression.
void ProcessAccepted(CompiledExpression& compiled) {
  ListTokens(compiled.tokens);
  Formula& formula = compiled.formula;
  SetParameterValues(formula);
  ListPolishForm(formula);
  switch (formula.vars.independentCount) {
    case 0:
      con::Output().WriteLine(ResultLine(Evaluate(formula, r6::Real6{}, r6::Real6{})));
      break;
    case 1:
      TabulateInterval(formula);
      break;
    default:
      TabulateGrid(formula);
      break;
  }
}

// The compiled expression's answer, or its error line. A routine of its own, kept out of line:
// the compiled expression is large, and in the pass's own frame it would lie on the stack of every
// read of an expression, the end word's at the start too.
[[gnu::noinline]] void AnswerExpression(const std::string& expression) {
  CompiledExpression compiled = CompileExpression(expression);
  if (compiled.Accepted()) {
    ProcessAccepted(compiled);
  } else {
    con::Output().WriteLine(ErrorLine(expression, *compiled.error));
  }
}

}  // namespace

std::string ResultLine(const EvalResult& result) {
  const std::string label(ResultLabel::Text());
  if (result.fault != EvalFault::efNone) return label + std::string(FaultText(result.fault));
  return label + r6::FormatScientific(result.value, kResultWidth);
}

std::string ErrorLine(std::string_view expression, ErrorCode errorCode) {
  return std::string(ErrorLabel::Text()) + std::string(expression) + std::string(kErrorArrow) +
         std::string(ErrorMessage(errorCode));
}

void SetParameterValues(Formula& formula) {
  if (formula.vars.nameCount == formula.vars.independentCount) return;
  AskParameterValues(formula.vars);
  SubstituteParameters(formula);
}

void StartCalculator() {
  con::SetWindow(1, 1, con::kColumns, con::kRows);
  con::RestoreStartupAttribute();
  con::ClearWindow();
  SeedRandomFromClock(con::ReadClock());
}

bool RunPass() {
  const std::string expression = ReadExpression();
  if (expression == kEndWord) return false;
  AnswerExpression(expression);
  WaitForKey();
  return true;
}

void RunCalculator() {
  while (RunPass()) {
  }
  con::SetWindow(1, 1, con::kColumns, con::kRows);
  con::ClearWindow();
}

}  // namespace calc
