// The calculator's steps for the stepper, built from the steps the trace's recorders took.
#include "exprcalc/step_record.h"

#include <array>
#include <string>
#include <vector>

#include "console/page_text.h"
#include "console/stepper.h"
#include "console/trace_text.h"
#include "exprcalc/pass.h"

namespace calc {

namespace {

// Indexed by con::Language; code page 437, whose ô and û stand for ő and ű. The English sentences
// say the same in their own order, with the same values in them.
constexpr std::array<StepTexts, 2> kStepTexts{{
    {
        con::Cp437<"Lengyelformára hozás">,
        con::Cp437<"Kifejezés">,
        con::Cp437<"Operátorverem">,
        con::Cp437<"Kimenet">,
        con::Cp437<"Szabály">,
        con::Cp437<"Kiértékelés">,
        con::Cp437<"Lengyelforma">,
        con::Cp437<"Értékverem">,
        con::Cp437<"Eredmény">,
        con::Cp437<"Mûvelet">,
        con::Cp437<"Hibás kifejezés">,
        con::Cp437<"{1} ({2})">,
        con::Cp437<"Paraméterek">,
        con::Cp437<"Operandus ({1}): egyenesen a kimenetre kerül.">,
        con::Cp437<"Mûvelet ({1}): a verem üres, ezért {1} a verembe kerül.">,
        con::Cp437<
            "Mûvelet ({1}): a verem tetején nyitó zárójel áll, ezért {1} fölé kerül a verembe.">,
        con::Cp437<"Mûvelet ({1}): a verem tetején álló {2} prioritása kisebb, ezért {1} fölé "
                   "kerül a verembe.">,
        con::Cp437<"Mûvelet ({1}): a verem tetején álló {2} prioritása nem kisebb, ezért {2} a "
                   "kimenetre kerül, és {1} a verembe.">,
        con::Cp437<"Mûvelet ({1}): a verem felsô {3} mûveletének ({2}) prioritása nem kisebb, "
                   "ezért felülrôl lefelé mind a kimenetre kerülnek, és {1} a verembe.">,
        con::Cp437<"Elôjel ({1}): az operandusa elôtt áll, ezért semmit sem vesz ki a verembôl; a "
                   "verembe kerül, és megvárja az operandusát.">,
        con::Cp437<"Függvény ({1}): az argumentuma elôtt áll, ezért semmit sem vesz ki a verembôl; "
                   "a verembe kerül, és megvárja az argumentumát.">,
        con::Cp437<"Nyitó zárójel: a verembe kerül; ami fölé kerül, a csukó zárójeléig ott vár.">,
        con::Cp437<"Csukó zárójel: a nyitó zárójele fölött nincs mûvelet; a zárójelpár elmarad.">,
        con::Cp437<
            "Csukó zárójel: a nyitó zárójele fölötti {2} a kimenetre kerül, a zárójelpár elmarad.">,
        con::Cp437<"Csukó zárójel: a nyitó zárójele fölötti {3} mûvelet ({2}) felülrôl lefelé a "
                   "kimenetre kerül, a zárójelpár elmarad.">,
        con::Cp437<"A kifejezés vége: a verem üres, a lengyelforma kész.">,
        con::Cp437<
            "A kifejezés vége: a veremben maradt {2} a kimenetre kerül; a lengyelforma kész.">,
        con::Cp437<"A kifejezés vége: a veremben maradt {3} mûvelet ({2}) felülrôl lefelé a "
                   "kimenetre kerül; a lengyelforma kész.">,
        con::Cp437<"Szám ({1}): a verembe kerül.">,
        con::Cp437<"Változó ({1}): az értéke, {2}, a verembe kerül.">,
        con::Cp437<"Mûvelet ({1}): kiveszi a verem két felsô értékét, {2} és {3}; az eredmény, "
                   "{4}, a verembe kerül.">,
        con::Cp437<"Függvény ({1}): kiveszi a verem felsô értékét, {2}; az eredmény, {3}, a "
                   "verembe kerül.">,
        con::Cp437<"Elôjel ({1}): kiveszi a verem felsô értékét, {2}; az ellentettje, {3}, a "
                   "verembe kerül.">,
        con::Cp437<"{1}: a mûvelet nem végezhetô el: {2}">,
        con::Cp437<"{1}: a veremben kevesebb érték van, mint amennyit a mûvelet kivesz: {2}">,
        con::Cp437<"A lengyelforma vége: a veremben nem pontosan egy érték maradt: {1}">,
        con::Cp437<"A lengyelforma végére ért: a kifejezés értéke {1}.">,
    },
    {
        con::Cp437<"Conversion to Polish form">,
        con::Cp437<"Expression">,
        con::Cp437<"Operator stack">,
        con::Cp437<"Output">,
        con::Cp437<"Rule">,
        con::Cp437<"Evaluation">,
        con::Cp437<"Polish form">,
        con::Cp437<"Value stack">,
        con::Cp437<"Result">,
        con::Cp437<"Operation">,
        con::Cp437<"Refused expression">,
        con::Cp437<"{1} ({2})">,
        con::Cp437<"Parameters">,
        con::Cp437<"Operand ({1}): goes straight to the output.">,
        con::Cp437<"Operator ({1}): the stack is empty, so {1} goes onto the stack.">,
        con::Cp437<"Operator ({1}): an opening parenthesis is on top of the stack, so {1} goes "
                   "onto the stack above it.">,
        con::Cp437<"Operator ({1}): {2} on top of the stack has a lower priority, so {1} goes "
                   "onto the stack above it.">,
        con::Cp437<"Operator ({1}): {2} on top of the stack has no lower priority, so {2} goes "
                   "to the output, and {1} onto the stack.">,
        con::Cp437<"Operator ({1}): the top {3} operators of the stack ({2}) have no lower "
                   "priority, so they all go to the output from the top down, and {1} onto the "
                   "stack.">,
        con::Cp437<"Sign ({1}): it stands before its operand, so it takes nothing from the stack; "
                   "it goes onto the stack and waits for its operand.">,
        con::Cp437<"Function ({1}): it stands before its argument, so it takes nothing from the "
                   "stack; it goes onto the stack and waits for its argument.">,
        con::Cp437<"Opening parenthesis: goes onto the stack; what goes above it waits there "
                   "until its closing parenthesis.">,
        con::Cp437<"Closing parenthesis: there is no operator above its opening parenthesis; the "
                   "pair of parentheses is dropped.">,
        con::Cp437<"Closing parenthesis: {2} above its opening parenthesis goes to the output, "
                   "the pair of parentheses is dropped.">,
        con::Cp437<"Closing parenthesis: the {3} operators above its opening parenthesis ({2}) "
                   "go to the output from the top down, the pair of parentheses is dropped.">,
        con::Cp437<"The end of the expression: the stack is empty, the Polish form is complete.">,
        con::Cp437<"The end of the expression: {2} left on the stack goes to the output; the "
                   "Polish form is complete.">,
        con::Cp437<"The end of the expression: the {3} operators left on the stack ({2}) go to "
                   "the output from the top down; the Polish form is complete.">,
        con::Cp437<"Number ({1}): goes onto the stack.">,
        con::Cp437<"Variable ({1}): its value, {2}, goes onto the stack.">,
        con::Cp437<"Operator ({1}): takes the top two values of the stack, {2} and {3}; the "
                   "result, {4}, goes onto the stack.">,
        con::Cp437<"Function ({1}): takes the top value of the stack, {2}; the result, {3}, goes "
                   "onto the stack.">,
        con::Cp437<"Sign ({1}): takes the top value of the stack, {2}; its opposite, {3}, goes "
                   "onto the stack.">,
        con::Cp437<"{1}: the operation cannot be done: {2}">,
        con::Cp437<"{1}: the stack holds fewer values than the operation takes: {2}">,
        con::Cp437<"The end of the Polish form: not exactly one value is left on the stack: {1}">,
        con::Cp437<"The end of the Polish form is reached: the value of the expression is {1}.">,
    },
}};

// One width serves both forms of a value: the value stack shows the text as formatted, and
// SentenceValue trims that same text, so a number in a sentence has the digits seen on the stack.
constexpr int kValueWidth = r6::kScientificWidth;

// A value as the value stack shows it: the 17-character form.
std::string StackText(const r6::Real6& value) {
  return r6::FormatScientific(value, kValueWidth);
}

// A value in a sentence: the same without its leading blanks.
std::string SentenceValue(const r6::Real6& value) {
  const std::string text = StackText(value);
  // The format must yield at least one character that is not a blank: for an all-blank text
  // find_first_not_of gives npos, and substr throws std::out_of_range on it.
  return text.substr(text.find_first_not_of(' '));
}

// Keeps the order of the tokens, so for an operator stack the bottom comes first and the top last,
// the end that ConversionSentence reads with back().
std::vector<std::string> TokenTexts(const std::vector<Token>& tokens) {
  std::vector<std::string> texts;
  for (const Token& token : tokens) texts.push_back(ShownTokenText(token));
  return texts;
}

// The texts are already in their shown form, so the function handed to JoinedTexts returns each
// one unchanged.
std::string JoinedWithCommas(const std::vector<std::string>& texts) {
  return con::JoinedTexts(
      texts, [](const std::string& text) { return text; }, ", ");
}

// ---- The conversion ----------------------------------------------------------------------------

// The sentence of a step that pops `popped` (in the order they went out): one pattern for none,
// one for a single operator, one for several, "{2}" the popped ones and "{3}" their count.
std::string PoppingSentence(std::string_view none, std::string_view one, std::string_view several,
                            const std::string& token, const std::vector<std::string>& popped) {
  // The count alone picks the pattern: 0 takes `none`, 1 takes `one`, 2 or more take `several`.
  const std::string_view pattern = popped.empty() ? none : popped.size() == 1 ? one : several;
  // All three values are passed whichever pattern was picked, and a pattern names only those it
  // needs. The place in the list is the number in the braces: {1} the token, {2} the popped
  // operators, {3} their count.
  return con::FillStepText(pattern,
                           {token, JoinedWithCommas(popped), std::to_string(popped.size())});
}

// The rule of conversion step `step` in one sentence; `before` is the step before it (none for
// the first). What a step pops is what it added to the output after the operands.
std::string ConversionSentence(const StepTexts& texts, const ConversionStep& step,
                               const ConversionStep* before) {
  // A step without a token, such as the one for the end of the expression, gets an empty text
  // here; the sentences for the end do not name {1}.
  const std::string token = step.token ? ShownTokenText(*step.token) : std::string();
  // The pops are not recorded as such but worked out from two neighbouring steps, which needs an
  // output that only grows. For 1+2*3 the output before the end is 1 2 3 and after it 1 2 3 * +,
  // so the popped ones are * and +, in the order they left the stack.
  const std::size_t outputBefore = before ? before->output.size() : 0;
  std::vector<Token> stackBefore;
  if (before) stackBefore = before->stack;
  std::vector<std::string> popped;
  for (std::size_t i = outputBefore; i < step.output.size(); ++i)
    popped.push_back(ShownTokenText(step.output[i]));

  // For crOutput the list `popped` holds the operand itself, as that is what the step added to the
  // output; this case therefore leaves the list alone. The three cases that call PoppingSentence
  // are the ones that read it.
  switch (step.rule) {
    case ConversionRule::crOutput:
      return con::FillStepText(texts.output, {token});
    case ConversionRule::crPushed:
      // This test must come first: back() on an empty vector is undefined. The first step has no
      // step before it, so its stack counts as empty and it ends here too.
      if (stackBefore.empty()) return con::FillStepText(texts.pushedOnEmpty, {token});
      if (stackBefore.back().op == OpCode::opOpen)
        return con::FillStepText(texts.pushedOnOpen, {token});
      // What is left is an operator on top that stays where it is. In 1+2*3 the token * finds + on
      // top, so {1} is * and {2} is +. The priorities are not compared again here; the recorded
      // rule is taken at its word.
      return con::FillStepText(texts.pushedOnLower, {token, ShownTokenText(stackBefore.back())});
    // In 1+2*3-4 the token - sends out * and then +, which gives the sentence for several with "*,
    // +" and 2; in 2*3+4 the token + sends out * alone. The pattern for an empty stack is used
    // only if nothing was added to the output.
    case ConversionRule::crPoppedByPriority:
      return PoppingSentence(texts.pushedOnEmpty, texts.poppedOne, texts.poppedSeveral, token,
                             popped);
    case ConversionRule::crPrefixWaiting:
      // The token is optional, so its presence is tested before it is read. opNegate gets the
      // sentence about a sign, and whatever else waits as a prefix gets the one about a function.
      return con::FillStepText(step.token && step.token->op == OpCode::opNegate
                                   ? texts.prefixMinus
                                   : texts.prefixFunction,
                               {token});
    case ConversionRule::crParenthesisOpened:
      return std::string(texts.opened);
    // The parentheses do not count among the popped, since they never reach the output: closing
    // (1+2) reports + alone, and closing (1) takes the sentence for none.
    case ConversionRule::crParenthesisClosed:
      return PoppingSentence(texts.closedNone, texts.closedOne, texts.closedSeveral, token, popped);
    case ConversionRule::crEnd:
      return PoppingSentence(texts.endNone, texts.endOne, texts.endSeveral, token, popped);
  }
  // Each case above returns, so only a rule without a case gets here, and its step would show an
  // empty sentence. A new ConversionRule needs a case of its own.
  return {};
}

// The expression as the scanner read it, each token at its column; a token reaches up to the
// next one's column (the text has no blanks).
con::StepperPhase ConversionPhase(const StepTexts& texts, const ExpressionTrace& trace) {
  // The values go into StepperPhase by position, so they must keep the order of its fields. The
  // last two, the tokens and the steps, start empty and are filled by the loops below.
  con::StepperPhase phase{std::string(texts.conversionName),
                          std::string(texts.conversionLineTitle),
                          std::string(texts.conversionStackTitle),
                          std::string(texts.conversionOutputTitle),
                          std::string(texts.conversionRuleTitle),
                          trace.text,
                          {},
                          {}};
  for (std::size_t i = 0; i < trace.columns.size(); ++i) {
    // The columns count from 1 and the offsets from 0. For 12+X the columns are 1, 3 and 4: the
    // first token runs from offset 0 to 2, giving "12", and the last from 3 to the text's size, 4,
    // giving "X". The columns must rise, or the unsigned length end - start would wrap round.
    const std::size_t start = trace.columns[i] - 1;
    const std::size_t end =
        i + 1 < trace.columns.size() ? trace.columns[i + 1] - 1 : trace.text.size();
    phase.tokens.push_back({trace.text.substr(start, end - start), trace.columns[i]});
  }
  for (std::size_t i = 0; i < trace.conversion.size(); ++i) {
    const ConversionStep& step = trace.conversion[i];
    con::StepperStep shown;
    // The step's index doubles as the index into phase.tokens. This holds as long as the trace has
    // one step per scanned token in the scan's order, with a step that has no token coming after
    // them.
    if (step.token) shown.token = i;
    shown.stack = TokenTexts(step.stack);
    shown.output = TokenTexts(step.output);
    // The pointer reaches into the trace itself, so no step is copied; it is null for the first
    // step, which ConversionSentence takes as an empty output and an empty stack.
    shown.rule = ConversionSentence(texts, step, i > 0 ? &trace.conversion[i - 1] : nullptr);
    phase.steps.push_back(std::move(shown));
  }
  return phase;
}

// ---- The evaluation ----------------------------------------------------------------------------

std::vector<std::string> StackTexts(const std::vector<r6::Real6>& stack) {
  // Bottom first and top last, the same direction as TokenTexts gives for the operator stack.
  std::vector<std::string> texts;
  for (const r6::Real6& value : stack) texts.push_back(StackText(value));
  return texts;
}

// What Polish token `token` did, from the stack before it to the stack after it.
std::string OperationSentence(const StepTexts& texts, const ExpressionTrace& trace,
                              const Token& token, const std::vector<r6::Real6>& before,
                              const std::vector<r6::Real6>& after) {
  const std::string shown = ShownTokenText(token);
  // The result is not computed again: it is whatever the operation left on top of the stack. The
  // test keeps back() away from an empty stack.
  const std::string result = after.empty() ? std::string() : SentenceValue(after.back());
  // Numbers and variables take nothing from the stack, so they are answered before the operands
  // are looked at. A variable's value comes from the trace, where StepExpression put it before the
  // evaluation.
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
  // The left operand was pushed first and so lies below the right one: for 7-2 the stack before
  // ends in 7, 2, and the sentence gets 7, 2 and the result 5. The size test guards the index, as
  // size() - 2 would wrap round for a shorter stack.
  if (InfoOf(token.op).arity == 2 && before.size() >= 2) {
    return con::FillStepText(texts.binary, {shown, SentenceValue(before[before.size() - 2]),
                                            SentenceValue(before.back()), result});
  }
  // Here one operand is named, the top value before the step: for the sign in -3 that is 3, and
  // the result is -3. An empty stack gives an empty text instead of a read past its end.
  const std::string operand = before.empty() ? std::string() : SentenceValue(before.back());
  return con::FillStepText(token.op == OpCode::opNegate ? texts.negate : texts.function,
                           {shown, operand, result});
}

// The step that tells the fault: at the token that raised it (too few values for it, or an
// operation that cannot be done), or at the end.
con::StepperStep FaultShownStep(const StepTexts& texts, const ExpressionTrace& trace) {
  con::StepperStep step;
  // The last recorded stack is taken as what the failing token found. When no step was recorded,
  // as when the very first token fails, the stack stays empty.
  if (!trace.evaluation.empty()) step.stack = StackTexts(trace.evaluation.back().stack);
  step.output = {ResultLine(trace.result)};
  const std::string fault(FaultText(trace.result.fault));
  const std::optional<std::size_t> raisedAt = FaultStep(trace);
  // Without a position the fault belongs to the end of the Polish form, so step.token stays unset
  // and no token is named.
  if (!raisedAt) {
    step.rule = con::FillStepText(texts.endFault, {fault});
    return step;
  }
  // FaultStep counts from 1, while the items and the stepper's tokens count from 0, hence the - 1
  // both here and for step.token.
  const Token& token = trace.polish.items[*raisedAt - 1];
  step.token = *raisedAt - 1;
  // Tells the two kinds of fault apart by the stack: a two-operand token that finds 1 value has a
  // shortage (1 < 2), while one that finds 2 had its operands and failed in the operation itself
  // (2 < 2 is false).
  const bool shortage = step.stack.size() < InfoOf(token.op).arity;
  step.rule =
      con::FillStepText(shortage ? texts.shortage : texts.fault, {ShownTokenText(token), fault});
  return step;
}

// The Polish form as a line of its tokens apart by one blank.
con::StepperPhase EvaluationPhase(const StepTexts& texts, const ExpressionTrace& trace) {
  // By position again, as in ConversionPhase, but the line starts empty too: the loop below builds
  // it together with the tokens' columns.
  con::StepperPhase phase{std::string(texts.evaluationName),
                          std::string(texts.evaluationLineTitle),
                          std::string(texts.evaluationStackTitle),
                          std::string(texts.evaluationOutputTitle),
                          std::string(texts.evaluationRuleTitle),
                          {},
                          {},
                          {}};
  for (std::size_t i = 0; i < trace.polish.count; ++i) {
    // The order of these steps matters: the blank goes in first, then the column is taken, and
    // only then is the text added. For the tokens 12, 3 and * the line becomes "12 3 *" and the
    // columns are 1, 4 and 6.
    if (i > 0) phase.line += ' ';
    const std::string text = ShownTokenText(trace.polish.items[i]);
    phase.tokens.push_back({text, phase.line.size() + 1});
    phase.line += text;
  }
  // A named vector, so that `before` can refer either to it or to an earlier step's stack without
  // copying; it has to outlive the loop.
  const std::vector<r6::Real6> empty;
  for (std::size_t i = 0; i < trace.evaluation.size(); ++i) {
    const EvaluationStep& step = trace.evaluation[i];
    const std::vector<r6::Real6>& before = i > 0 ? trace.evaluation[i - 1].stack : empty;
    // Evaluation step i is shown at Polish token i, so the steps must be recorded in the order of
    // the tokens with none left out. The output stays empty here; the code after the loop fills it
    // for the closing step alone.
    phase.steps.push_back({i,
                           StackTexts(step.stack),
                           {},
                           OperationSentence(texts, trace, step.token, before, step.stack)});
  }
  // A fault adds a step of its own after those that succeeded. A good result adds none: the last
  // step gets the result line and a second sentence with the value, joined to its rule by a blank.
  // With no steps at all there is nothing to extend.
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

const StepTexts& StepTextsOf(con::Language language) {
  // The enumerator's number is the index, unchecked, so con::Language must keep to the order of
  // the table: Hungarian at 0, English at 1. A further language needs its own entry. The reference
  // stays valid for the whole run, as the table is a constant of static lifetime.
  return kStepTexts[static_cast<std::size_t>(language)];
}

// The answer has one of two shapes: a refusal without phases, or two phases without a refusal. A
// fault during evaluation is not a refusal: it still gives both phases, and the second one ends
// with the step that tells the fault.
con::Stepping StepsOfTrace(const ExpressionTrace& trace, con::Language language) {
  const StepTexts& texts = StepTextsOf(language);
  con::Stepping stepping;
  if (trace.error) {
    // The column is optional and is handed on as it is, so a refusal can also be shown without a
    // place in the text.
    std::optional<std::size_t> column = ErrorColumn(trace);
    // The pattern "{1} ({2})" puts the message first and the code's number after it in
    // parentheses, so a code numbered 3 ends in "(3)".
    const std::string message = con::FillStepText(
        texts.refusalMessage,
        {std::string(ErrorMessage(*trace.error)), std::to_string(static_cast<int>(*trace.error))});
    stepping.refusal = con::StepperRefusal{std::string(texts.conversionLineTitle), trace.text,
                                           column, std::string(texts.refusalTitle), message};
    return stepping;
  }
  // The conversion goes in before the evaluation, since the second phase starts from the Polish
  // form that the first one ends with.
  stepping.phases.push_back(ConversionPhase(texts, trace));
  stepping.phases.push_back(EvaluationPhase(texts, trace));
  return stepping;
}

}  // namespace calc
