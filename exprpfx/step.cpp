// The stage's steps for the stepper, built from the steps the trace's watch took.
#include "exprpfx/step.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/page_text.h"
#include "console/trace_text.h"
#include "exprlex/stage_shared.h"
#include "exprpfx/usage.h"

namespace exprpfx {

namespace {

// The stage's stepper texts (code page 852): the areas' titles and the sentences of the
// conversion's rules, "{1}" the token, "{2}" the symbols a step sends out, "{3}" their count.
struct StageStepTexts {
  std::string_view name;           // Lengyelformára hozás
  std::string_view lineTitle;      // Tokenek (lexKif.txt)
  std::string_view stackTitle;     // Szimbólumverem
  std::string_view outputTitle;    // Kimenet
  std::string_view ruleTitle;      // Szabály
  std::string_view output;         // Operandus ({1}): egyenesen a kimenetre kerül.
  std::string_view pushedOnEmpty;  // Művelet ({1}): a verem üres, ezért {1} a verembe kerül.
  std::string_view pushedOnOpen;  // Művelet ({1}): a verem tetején nyitó zárójel áll, ezért {1}
                                  // fölé kerül a verembe.
  std::string_view pushedOnLower;  // Művelet ({1}): a verem tetején álló {2} prioritása kisebb,
                                   // ezért {1} fölé kerül a verembe.
  std::string_view poppedOne;  // Művelet ({1}): a verem tetején álló {2} prioritása nem kisebb,
                               // ezért {2} a kimenetre kerül, és {1} a verembe.
  std::string_view
      poppedSeveral;  // Művelet ({1}): a verem felső {3} szimbólumának ({2}) prioritása nem kisebb,
                      // ezért felülről lefelé mind a kimenetre kerülnek, és {1} a verembe.
  std::string_view stackFull;  // Művelet ({1}): a verem megtelt, ezért {1} elvész.
  std::string_view
      opened;  // Nyitó zárójel: a verembe kerül; ami fölé kerül, a csukó zárójeléig ott vár.
  std::string_view
      closedNone;  // Csukó zárójel: a nyitó zárójele fölött nincs szimbólum; a zárójelpár elmarad.
  std::string_view closedOne;  // Csukó zárójel: a nyitó zárójele fölötti {2} a kimenetre kerül, a
                               // zárójelpár elmarad.
  std::string_view closedSeveral;  // Csukó zárójel: a nyitó zárójele fölötti {3} szimbólum ({2})
                                   // felülről lefelé a kimenetre kerül, a zárójelpár elmarad.
  std::string_view
      unmatchedNone;  // Csukó zárójel nyitó pár nélkül: a verem üres, a zárójel elmarad.
  std::string_view unmatchedOne;  // Csukó zárójel nyitó pár nélkül: a verem egyetlen szimbóluma,
                                  // {2}, a kimenetre kerül, a zárójel elmarad.
  std::string_view unmatchedSome;  // Csukó zárójel nyitó pár nélkül: a verem mind a {3} szimbóluma
                                   // ({2}) felülről lefelé a kimenetre kerül, a zárójel elmarad.
  std::string_view endNone;  // A bemenet vége: a verem üres, a lengyelforma kész.
  std::string_view
      endOne;  // A bemenet vége: a veremben maradt {2} a kimenetre kerül; a lengyelforma kész.
  std::string_view endSeveral;  // A bemenet vége: a veremben maradt {3} szimbólum ({2}) felülről
                                // lefelé a kimenetre kerül; a lengyelforma kész.
};

// Indexed by con::Language. The English sentences say the same in their own order, with the same
// values in them.
constexpr std::array<StageStepTexts, 2> kStageStepTexts{{
    {
        con::Cp852<"Lengyelformára hozás">,
        con::Cp852<"Tokenek (lexKif.txt)">,
        con::Cp852<"Szimbólumverem">,
        con::Cp852<"Kimenet">,
        con::Cp852<"Szabály">,
        con::Cp852<"Operandus ({1}): egyenesen a kimenetre kerül.">,
        con::Cp852<"Művelet ({1}): a verem üres, ezért {1} a verembe kerül.">,
        con::Cp852<
            "Művelet ({1}): a verem tetején nyitó zárójel áll, ezért {1} fölé kerül a verembe.">,
        con::Cp852<"Művelet ({1}): a verem tetején álló {2} prioritása kisebb, ezért {1} fölé "
                   "kerül a verembe.">,
        con::Cp852<"Művelet ({1}): a verem tetején álló {2} prioritása nem kisebb, ezért {2} a "
                   "kimenetre kerül, és {1} a verembe.">,
        con::Cp852<"Művelet ({1}): a verem felső {3} szimbólumának ({2}) prioritása nem kisebb, "
                   "ezért felülről lefelé mind a kimenetre kerülnek, és {1} a verembe.">,
        con::Cp852<"Művelet ({1}): a verem megtelt, ezért {1} elvész.">,
        con::Cp852<"Nyitó zárójel: a verembe kerül; ami fölé kerül, a csukó zárójeléig ott vár.">,
        con::Cp852<"Csukó zárójel: a nyitó zárójele fölött nincs szimbólum; a zárójelpár elmarad.">,
        con::Cp852<
            "Csukó zárójel: a nyitó zárójele fölötti {2} a kimenetre kerül, a zárójelpár elmarad.">,
        con::Cp852<"Csukó zárójel: a nyitó zárójele fölötti {3} szimbólum ({2}) felülről lefelé a "
                   "kimenetre kerül, a zárójelpár elmarad.">,
        con::Cp852<"Csukó zárójel nyitó pár nélkül: a verem üres, a zárójel elmarad.">,
        con::Cp852<"Csukó zárójel nyitó pár nélkül: a verem egyetlen szimbóluma, {2}, a kimenetre "
                   "kerül, a zárójel elmarad.">,
        con::Cp852<"Csukó zárójel nyitó pár nélkül: a verem mind a {3} szimbóluma ({2}) felülről "
                   "lefelé a kimenetre kerül, a zárójel elmarad.">,
        con::Cp852<"A bemenet vége: a verem üres, a lengyelforma kész.">,
        con::Cp852<"A bemenet vége: a veremben maradt {2} a kimenetre kerül; a lengyelforma kész.">,
        con::Cp852<"A bemenet vége: a veremben maradt {3} szimbólum ({2}) felülről lefelé a "
                   "kimenetre kerül; a lengyelforma kész.">,
    },
    {
        con::Cp852<"Conversion to Polish form">,
        con::Cp852<"Tokens (lexKif.txt)">,
        con::Cp852<"Symbol stack">,
        con::Cp852<"Output">,
        con::Cp852<"Rule">,
        con::Cp852<"Operand ({1}): goes straight to the output.">,
        con::Cp852<"Operator ({1}): the stack is empty, so {1} goes onto the stack.">,
        con::Cp852<"Operator ({1}): an opening parenthesis is on top of the stack, so {1} goes "
                   "onto the stack above it.">,
        con::Cp852<"Operator ({1}): {2} on top of the stack has a lower priority, so {1} goes "
                   "onto the stack above it.">,
        con::Cp852<"Operator ({1}): {2} on top of the stack has no lower priority, so {2} goes "
                   "to the output, and {1} onto the stack.">,
        con::Cp852<"Operator ({1}): the top {3} symbols of the stack ({2}) have no lower "
                   "priority, so they all go to the output from the top down, and {1} onto the "
                   "stack.">,
        con::Cp852<"Operator ({1}): the stack is full, so {1} is lost.">,
        con::Cp852<"Opening parenthesis: goes onto the stack; what goes above it waits there "
                   "until its closing parenthesis.">,
        con::Cp852<"Closing parenthesis: there is no symbol above its opening parenthesis; the "
                   "pair of parentheses is dropped.">,
        con::Cp852<"Closing parenthesis: {2} above its opening parenthesis goes to the output, "
                   "the pair of parentheses is dropped.">,
        con::Cp852<"Closing parenthesis: the {3} symbols above its opening parenthesis ({2}) go "
                   "to the output from the top down, the pair of parentheses is dropped.">,
        con::Cp852<"Closing parenthesis without an opening one: the stack is empty, the "
                   "parenthesis is dropped.">,
        con::Cp852<"Closing parenthesis without an opening one: the only symbol of the stack, "
                   "{2}, goes to the output, the parenthesis is dropped.">,
        con::Cp852<"Closing parenthesis without an opening one: all {3} symbols of the stack "
                   "({2}) go to the output from the top down, the parenthesis is dropped.">,
        con::Cp852<"The end of the input: the stack is empty, the Polish form is complete.">,
        con::Cp852<"The end of the input: {2} left on the stack goes to the output; the Polish "
                   "form is complete.">,
        con::Cp852<"The end of the input: the {3} symbols left on the stack ({2}) go to the "
                   "output from the top down; the Polish form is complete.">,
    },
}};

std::string JoinedWithCommas(const std::vector<std::string>& texts) {
  return con::JoinedTexts(
      texts, [](const std::string& text) { return text; }, ", ");
}

// The rule of `step` in one sentence; `before` is the step before it (none for the first). What
// an operation's step, a ")" or the end sends out is what it added to the output.
std::string StageSentence(const StageStepTexts& texts, const StageStep& step,
                          const StageStep* before) {
  const std::string token = step.token ? step.token->Text : std::string();
  const std::vector<std::string> noStack;
  const std::vector<std::string>& stackBefore = before ? before->stack : noStack;
  const std::size_t outputBefore = before ? before->output.size() : 0;
  const std::vector<std::string> popped(step.output.begin() + static_cast<long>(outputBefore),
                                        step.output.end());
  const auto fill = [&](std::string_view pattern) {
    return con::FillStepText(pattern,
                             {token, JoinedWithCommas(popped), std::to_string(popped.size())});
  };
  const auto popping = [&](std::string_view none, std::string_view one, std::string_view several) {
    return fill(popped.empty() ? none : popped.size() == 1 ? one : several);
  };
  switch (step.rule) {
    case StageRule::srOutput:
      return fill(texts.output);
    case StageRule::srPushed:
      if (stackBefore.empty()) return fill(texts.pushedOnEmpty);
      if (stackBefore.back() == "(") return fill(texts.pushedOnOpen);
      return con::FillStepText(texts.pushedOnLower, {token, stackBefore.back()});
    case StageRule::srPoppedByPriority:
      return popping(texts.pushedOnEmpty, texts.poppedOne, texts.poppedSeveral);
    case StageRule::srStackFull:
      return fill(texts.stackFull);
    case StageRule::srParenthesisOpened:
      return fill(texts.opened);
    case StageRule::srParenthesisClosed:
      return popping(texts.closedNone, texts.closedOne, texts.closedSeveral);
    case StageRule::srUnmatchedClose:
      return popping(texts.unmatchedNone, texts.unmatchedOne, texts.unmatchedSome);
    case StageRule::srEnd:
      return popping(texts.endNone, texts.endOne, texts.endSeveral);
  }
  return {};
}

}  // namespace

con::Stepping StepsOfStageTrace(const StageTrace& trace, con::Language language) {
  const StageStepTexts& texts = kStageStepTexts[static_cast<std::size_t>(language)];
  con::StepperPhase phase{std::string(texts.name),
                          std::string(texts.lineTitle),
                          std::string(texts.stackTitle),
                          std::string(texts.outputTitle),
                          std::string(texts.ruleTitle),
                          {},
                          {},
                          {}};
  for (std::size_t i = 0; i < trace.tokens.size(); ++i) {
    phase.tokens.push_back({trace.tokens[i].Text, trace.columns[i]});
    phase.line += trace.tokens[i].Text;
  }
  for (std::size_t i = 0; i < trace.steps.size(); ++i) {
    const StageStep& step = trace.steps[i];
    con::StepperStep shown{std::nullopt, step.stack, step.output,
                           StageSentence(texts, step, i > 0 ? &trace.steps[i - 1] : nullptr)};
    if (step.token) shown.token = i;
    phase.steps.push_back(std::move(shown));
  }
  con::Stepping stepping;
  stepping.phases.push_back(std::move(phase));
  stepping.offersNewText = false;
  return stepping;
}

std::optional<int> RunStepCommandLine(const con::CommandLine& line) {
  if (!StepAsked(line)) return std::nullopt;
  std::string tokenBytes;
  if (!ReadWholeFile(exprlex::kTokenFileName, tokenBytes)) {
    con::WriteErrorLine(
        kPolishProgramText.name,
        std::string("cannot read ") + exprlex::kTokenFileName + ": " + std::strerror(errno));
    return con::kFileExitCode;
  }
  std::string fileBytes;  // the Polish-form file's bytes, which the stepper does not write
  const con::Stepping stepping =
      StepsOfStageTrace(TraceTokenFile(tokenBytes, fileBytes), con::ScreenLanguage());
  char program[] = "exprpfx";
  char* arguments[] = {program, nullptr};
  con::Start(con::CodePage::cp852, 0, arguments);
  return con::Run([&stepping] {
    con::FollowTerminalSize();
    (void)con::RunStepper(stepping, con::ScreenLanguage());
    con::SetWindow(1, 1, con::ScreenColumns(), con::ScreenRows());
    con::SetAttribute(con::kNormalAttribute);
    con::ClearWindow();
  });
}

}  // namespace exprpfx
