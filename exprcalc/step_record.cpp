// The calculator's steps for the stepper, built from the steps the trace's recorders took.
#include "exprcalc/step_record.h"

#include <array>
#include <string>
#include <vector>

#include "console/stepper.h"
#include "exprcalc/pass.h"

namespace calc {

namespace {

// Indexed by con::StepperLanguage; code page 437, whose ô and û stand for ő and ű. Adjacent
// literals keep a hexadecimal escape from swallowing a following letter a..f.
constexpr std::array<StepTexts, 1> kStepTexts{{
    {
        "Lengyelform\xA0ra hoz\xA0s",
        "Kifejez\x82s",
        "Oper\xA0torverem",
        "Kimenet",
        "Szab\xA0ly",
        "Ki\x82rt\x82kel\x82s",
        "Lengyelforma",
        "\x90rt\x82kverem",
        "Eredm\x82ny",
        "M\x96velet",
        "Hib\xA0s kifejez\x82s",
        "{1} ({2})",
        "Param\x82terek",
        "Operandus ({1}): egyenesen a kimenetre ker\x81l.",
        "M\x96velet ({1}): a verem \x81res, ez\x82rt {1} a verembe ker\x81l.",
        "M\x96velet ({1}): a verem tetej\x82n nyit\xA2 z\xA0r\xA2jel \xA0ll, ez\x82rt {1} "
        "f\x94l\x82 ker\x81l a verembe.",
        "M\x96velet ({1}): a verem tetej\x82n \xA0ll\xA2 {2} priorit\xA0sa kisebb, ez\x82rt {1} "
        "f\x94l\x82 ker\x81l a verembe.",
        "M\x96velet ({1}): a verem tetej\x82n \xA0ll\xA2 {2} priorit\xA0sa nem kisebb, ez\x82rt "
        "{2} a kimenetre ker\x81l, \x82s {1} a verembe.",
        "M\x96velet ({1}): a verem fels\x93 {3} m\x96velet\x82nek ({2}) priorit\xA0sa nem kisebb, "
        "ez\x82rt fel\x81lr\x93l lefel\x82 mind a kimenetre ker\x81lnek, \x82s {1} a verembe.",
        "El\x93jel ({1}): az operandusa el\x93tt \xA0ll, ez\x82rt semmit sem vesz ki a "
        "veremb\x93l; a verembe ker\x81l, \x82s megv\xA0rja az operandus\xA0t.",
        "F\x81ggv\x82ny ({1}): az argumentuma el\x93tt \xA0ll, ez\x82rt semmit sem vesz ki a "
        "veremb\x93l; a verembe ker\x81l, \x82s megv\xA0rja az argumentum\xA0t.",
        "Nyit\xA2 z\xA0r\xA2jel: a verembe ker\x81l; ami f\x94l\x82 ker\x81l, a csuk\xA2 "
        "z\xA0r\xA2jel\x82ig ott v\xA0r.",
        "Csuk\xA2 z\xA0r\xA2jel: a nyit\xA2 z\xA0r\xA2jele f\x94l\x94tt nincs m\x96velet; a "
        "z\xA0r\xA2jelp\xA0r elmarad.",
        "Csuk\xA2 z\xA0r\xA2jel: a nyit\xA2 z\xA0r\xA2jele f\x94l\x94tti {2} a kimenetre ker\x81l, "
        "a z\xA0r\xA2jelp\xA0r elmarad.",
        "Csuk\xA2 z\xA0r\xA2jel: a nyit\xA2 z\xA0r\xA2jele f\x94l\x94tti {3} m\x96velet ({2}) "
        "fel\x81lr\x93l lefel\x82 a kimenetre ker\x81l, a z\xA0r\xA2jelp\xA0r elmarad.",
        "A kifejez\x82s v\x82ge: a verem \x81res, a lengyelforma k\x82sz.",
        "A kifejez\x82s v\x82ge: a veremben maradt {2} a kimenetre ker\x81l; a lengyelforma "
        "k\x82sz.",
        "A kifejez\x82s v\x82ge: a veremben maradt {3} m\x96velet ({2}) fel\x81lr\x93l lefel\x82 a "
        "kimenetre ker\x81l; a lengyelforma k\x82sz.",
        "Sz\xA0m ({1}): a verembe ker\x81l.",
        "V\xA0ltoz\xA2 ({1}): az \x82rt\x82ke, {2}, a verembe ker\x81l.",
        "M\x96velet ({1}): kiveszi a verem k\x82t fels\x93 \x82rt\x82k\x82t, {2} \x82s {3}; az "
        "eredm\x82ny, {4}, a verembe ker\x81l.",
        "F\x81ggv\x82ny ({1}): kiveszi a verem fels\x93 \x82rt\x82k\x82t, {2}; az eredm\x82ny, "
        "{3}, a verembe ker\x81l.",
        "El\x93jel ({1}): kiveszi a verem fels\x93 \x82rt\x82k\x82t, {2}; az ellentettje, {3}, a "
        "verembe ker\x81l.",
        "{1}: a m\x96velet nem v\x82gezhet\x93 el: {2}",
        "{1}: a veremben kevesebb \x82rt\x82k van, mint amennyit a m\x96velet kivesz: {2}",
        "A lengyelforma v\x82ge: a veremben nem pontosan egy \x82rt\x82k maradt: {1}",
        "A lengyelforma v\x82g\x82re \x82rt: a kifejez\x82s \x82rt\x82ke {1}.",
    },
}};

constexpr int kValueWidth = r6::kScientificWidth;

// A value as the value stack shows it: the 17-character form.
std::string StackText(const r6::Real6& value) {
  return r6::FormatScientific(value, kValueWidth);
}

// A value in a sentence: the same without its leading blanks.
std::string SentenceValue(const r6::Real6& value) {
  const std::string text = StackText(value);
  return text.substr(text.find_first_not_of(' '));
}

std::vector<std::string> TokenTexts(const std::vector<Token>& tokens) {
  std::vector<std::string> texts;
  for (const Token& token : tokens) texts.push_back(ShownTokenText(token));
  return texts;
}

std::string JoinedWithCommas(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : ", ") + text;
  return joined;
}

// ---- The conversion ----------------------------------------------------------------------------

// The sentence of a step that pops `popped` (in the order they went out): one pattern for none,
// one for a single operator, one for several, "{2}" the popped ones and "{3}" their count.
std::string PoppingSentence(std::string_view none, std::string_view one, std::string_view several,
                            const std::string& token, const std::vector<std::string>& popped) {
  const std::string_view pattern = popped.empty() ? none : popped.size() == 1 ? one : several;
  return con::FillStepText(pattern,
                           {token, JoinedWithCommas(popped), std::to_string(popped.size())});
}

// The rule of conversion step `step` in one sentence; `before` is the step before it (none for
// the first). What a step pops is what it added to the output after the operands.
std::string ConversionSentence(const StepTexts& texts, const ConversionStep& step,
                               const ConversionStep* before) {
  const std::string token = step.token ? ShownTokenText(*step.token) : std::string();
  const std::size_t outputBefore = before ? before->output.size() : 0;
  std::vector<Token> stackBefore;
  if (before) stackBefore = before->stack;
  std::vector<std::string> popped;
  for (std::size_t i = outputBefore; i < step.output.size(); ++i)
    popped.push_back(ShownTokenText(step.output[i]));

  switch (step.rule) {
    case ConversionRule::crOutput:
      return con::FillStepText(texts.output, {token});
    case ConversionRule::crPushed:
      if (stackBefore.empty()) return con::FillStepText(texts.pushedOnEmpty, {token});
      if (stackBefore.back().op == OpCode::opOpen)
        return con::FillStepText(texts.pushedOnOpen, {token});
      return con::FillStepText(texts.pushedOnLower, {token, ShownTokenText(stackBefore.back())});
    case ConversionRule::crPoppedByPriority:
      return PoppingSentence(texts.pushedOnEmpty, texts.poppedOne, texts.poppedSeveral, token,
                             popped);
    case ConversionRule::crPrefixWaiting:
      return con::FillStepText(step.token && step.token->op == OpCode::opNegate
                                   ? texts.prefixMinus
                                   : texts.prefixFunction,
                               {token});
    case ConversionRule::crParenthesisOpened:
      return std::string(texts.opened);
    case ConversionRule::crParenthesisClosed:
      return PoppingSentence(texts.closedNone, texts.closedOne, texts.closedSeveral, token, popped);
    case ConversionRule::crEnd:
      return PoppingSentence(texts.endNone, texts.endOne, texts.endSeveral, token, popped);
  }
  return {};
}

// The expression as the scanner read it, each token at its column; a token reaches up to the
// next one's column (the text has no blanks).
con::StepperPhase ConversionPhase(const StepTexts& texts, const ExpressionTrace& trace) {
  con::StepperPhase phase{std::string(texts.conversionName),
                          std::string(texts.conversionLineTitle),
                          std::string(texts.conversionStackTitle),
                          std::string(texts.conversionOutputTitle),
                          std::string(texts.conversionRuleTitle),
                          trace.text,
                          {},
                          {}};
  for (std::size_t i = 0; i < trace.columns.size(); ++i) {
    const std::size_t start = trace.columns[i] - 1;
    const std::size_t end =
        i + 1 < trace.columns.size() ? trace.columns[i + 1] - 1 : trace.text.size();
    phase.tokens.push_back({trace.text.substr(start, end - start), trace.columns[i]});
  }
  for (std::size_t i = 0; i < trace.conversion.size(); ++i) {
    const ConversionStep& step = trace.conversion[i];
    con::StepperStep shown;
    if (step.token) shown.token = i;
    shown.stack = TokenTexts(step.stack);
    shown.output = TokenTexts(step.output);
    shown.rule = ConversionSentence(texts, step, i > 0 ? &trace.conversion[i - 1] : nullptr);
    phase.steps.push_back(std::move(shown));
  }
  return phase;
}

// ---- The evaluation ----------------------------------------------------------------------------

std::vector<std::string> StackTexts(const std::vector<r6::Real6>& stack) {
  std::vector<std::string> texts;
  for (const r6::Real6& value : stack) texts.push_back(StackText(value));
  return texts;
}

// What Polish token `token` did, from the stack before it to the stack after it.
std::string OperationSentence(const StepTexts& texts, const ExpressionTrace& trace,
                              const Token& token, const std::vector<r6::Real6>& before,
                              const std::vector<r6::Real6>& after) {
  const std::string shown = ShownTokenText(token);
  const std::string result = after.empty() ? std::string() : SentenceValue(after.back());
  switch (token.op) {
    case OpCode::opNumber:
      return con::FillStepText(texts.number, {shown});
    case OpCode::opVarX:
      return con::FillStepText(texts.variable, {shown, SentenceValue(trace.x)});
    case OpCode::opVarY:
      return con::FillStepText(texts.variable, {shown, SentenceValue(trace.y)});
    default:
      break;
  }
  if (InfoOf(token.op).arity == 2 && before.size() >= 2) {
    return con::FillStepText(texts.binary, {shown, SentenceValue(before[before.size() - 2]),
                                            SentenceValue(before.back()), result});
  }
  const std::string operand = before.empty() ? std::string() : SentenceValue(before.back());
  return con::FillStepText(token.op == OpCode::opNegate ? texts.negate : texts.function,
                           {shown, operand, result});
}

// The step that tells the fault: at the token that raised it (too few values for it, or an
// operation that cannot be done), or at the end.
con::StepperStep FaultShownStep(const StepTexts& texts, const ExpressionTrace& trace) {
  con::StepperStep step;
  if (!trace.evaluation.empty()) step.stack = StackTexts(trace.evaluation.back().stack);
  step.output = {ResultLine(trace.result)};
  const std::string fault(FaultText(trace.result.fault));
  const std::optional<std::size_t> raisedAt = FaultStep(trace);
  if (!raisedAt) {
    step.rule = con::FillStepText(texts.endFault, {fault});
    return step;
  }
  const Token& token = trace.polish.items[*raisedAt - 1];
  step.token = *raisedAt - 1;
  const bool shortage = step.stack.size() < InfoOf(token.op).arity;
  step.rule =
      con::FillStepText(shortage ? texts.shortage : texts.fault, {ShownTokenText(token), fault});
  return step;
}

// The Polish form as a line of its tokens apart by one blank.
con::StepperPhase EvaluationPhase(const StepTexts& texts, const ExpressionTrace& trace) {
  con::StepperPhase phase{std::string(texts.evaluationName),
                          std::string(texts.evaluationLineTitle),
                          std::string(texts.evaluationStackTitle),
                          std::string(texts.evaluationOutputTitle),
                          std::string(texts.evaluationRuleTitle),
                          {},
                          {},
                          {}};
  for (std::size_t i = 0; i < trace.polish.count; ++i) {
    if (i > 0) phase.line += ' ';
    const std::string text = ShownTokenText(trace.polish.items[i]);
    phase.tokens.push_back({text, phase.line.size() + 1});
    phase.line += text;
  }
  const std::vector<r6::Real6> empty;
  for (std::size_t i = 0; i < trace.evaluation.size(); ++i) {
    const EvaluationStep& step = trace.evaluation[i];
    const std::vector<r6::Real6>& before = i > 0 ? trace.evaluation[i - 1].stack : empty;
    phase.steps.push_back({i,
                           StackTexts(step.stack),
                           {},
                           OperationSentence(texts, trace, step.token, before, step.stack)});
  }
  if (trace.result.fault != EvalFault::efNone) {
    phase.steps.push_back(FaultShownStep(texts, trace));
  } else if (!phase.steps.empty()) {
    con::StepperStep& last = phase.steps.back();
    last.output = {ResultLine(trace.result)};
    last.rule += " " + con::FillStepText(texts.value, {SentenceValue(trace.result.value)});
  }
  return phase;
}

}  // namespace

const StepTexts& StepTextsOf(con::StepperLanguage language) {
  return kStepTexts[static_cast<std::size_t>(language)];
}

con::Stepping StepsOfTrace(const ExpressionTrace& trace, con::StepperLanguage language) {
  const StepTexts& texts = StepTextsOf(language);
  con::Stepping stepping;
  if (trace.error) {
    std::optional<std::size_t> column = ErrorColumn(trace);
    const std::string message = con::FillStepText(
        texts.refusalMessage,
        {std::string(ErrorMessage(*trace.error)), std::to_string(static_cast<int>(*trace.error))});
    stepping.refusal = con::StepperRefusal{std::string(texts.conversionLineTitle), trace.text,
                                           column, std::string(texts.refusalTitle), message};
    return stepping;
  }
  stepping.phases.push_back(ConversionPhase(texts, trace));
  stepping.phases.push_back(EvaluationPhase(texts, trace));
  return stepping;
}

}  // namespace calc
