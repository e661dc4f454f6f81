// The calculator's steps as the stepper's record: a trace's conversion and evaluation, each step
// with the rule it applied in one sentence, and every text of the calculator's stepper in one
// table (one column per language).
#pragma once

#include <string_view>

#include "console/stepper.h"
#include "exprcalc/trace.h"

namespace calc {

// The calculator's stepper texts (code page 437), in each language: the areas' titles, then the
// sentences of the conversion's rules and of the evaluation's operations, "{1}"... standing for
// their values (con::FillStepText).
struct StepTexts {
  std::string_view conversionName;         // Lengyelformára hozás
  std::string_view conversionLineTitle;    // Kifejezés
  std::string_view conversionStackTitle;   // Operátorverem
  std::string_view conversionOutputTitle;  // Kimenet
  std::string_view conversionRuleTitle;    // Szabály
  std::string_view evaluationName;         // Kiértékelés
  std::string_view evaluationLineTitle;    // Lengyelforma
  std::string_view evaluationStackTitle;   // Értékverem
  std::string_view evaluationOutputTitle;  // Eredmény
  std::string_view evaluationRuleTitle;    // Művelet
  std::string_view refusalTitle;           // Hibás kifejezés
  std::string_view refusalMessage;         // {1} ({2})
  std::string_view dialogueTitle;          // Paraméterek
  std::string_view output;                 // Operandus ({1}): egyenesen a kimenetre kerül.
  std::string_view pushedOnEmpty;  // Művelet ({1}): a verem üres, ezért {1} a verembe kerül.
  std::string_view pushedOnOpen;  // Művelet ({1}): a verem tetején nyitó zárójel áll, ezért {1}
                                  // fölé kerül a verembe.
  std::string_view pushedOnLower;  // Művelet ({1}): a verem tetején álló {2} prioritása kisebb,
                                   // ezért {1} fölé kerül a verembe.
  std::string_view poppedOne;  // Művelet ({1}): a verem tetején álló {2} prioritása nem kisebb,
                               // ezért {2} a kimenetre kerül, és {1} a verembe.
  std::string_view
      poppedSeveral;  // Művelet ({1}): a verem felső {3} műveletének ({2}) prioritása nem kisebb,
                      // ezért felülről lefelé mind a kimenetre kerülnek, és {1} a verembe.
  std::string_view prefixMinus;  // Előjel ({1}): az operandusa előtt áll, ezért semmit sem vesz ki
                                 // a veremből; a verembe kerül, és megvárja az operandusát.
  std::string_view
      prefixFunction;  // Függvény ({1}): az argumentuma előtt áll, ezért semmit sem vesz ki a
                       // veremből; a verembe kerül, és megvárja az argumentumát.
  std::string_view
      opened;  // Nyitó zárójel: a verembe kerül; ami fölé kerül, a csukó zárójeléig ott vár.
  std::string_view
      closedNone;  // Csukó zárójel: a nyitó zárójele fölött nincs művelet; a zárójelpár elmarad.
  std::string_view closedOne;  // Csukó zárójel: a nyitó zárójele fölötti {2} a kimenetre kerül, a
                               // zárójelpár elmarad.
  std::string_view closedSeveral;  // Csukó zárójel: a nyitó zárójele fölötti {3} művelet ({2})
                                   // felülről lefelé a kimenetre kerül, a zárójelpár elmarad.
  std::string_view endNone;  // A kifejezés vége: a verem üres, a lengyelforma kész.
  std::string_view
      endOne;  // A kifejezés vége: a veremben maradt {2} a kimenetre kerül; a lengyelforma kész.
  std::string_view endSeveral;  // A kifejezés vége: a veremben maradt {3} művelet ({2}) felülről
                                // lefelé a kimenetre kerül; a lengyelforma kész.
  std::string_view number;    // Szám ({1}): a verembe kerül.
  std::string_view variable;  // Változó ({1}): az értéke, {2}, a verembe kerül.
  std::string_view binary;  // Művelet ({1}): kiveszi a verem két felső értékét, {2} és {3}; az
                            // eredmény, {4}, a verembe kerül.
  std::string_view function;  // Függvény ({1}): kiveszi a verem felső értékét, {2}; az eredmény,
                              // {3}, a verembe kerül.
  std::string_view negate;  // Előjel ({1}): kiveszi a verem felső értékét, {2}; az ellentettje,
                            // {3}, a verembe kerül.
  std::string_view fault;  // {1}: a művelet nem végezhető el: {2}
  std::string_view
      shortage;  // {1}: a veremben kevesebb érték van, mint amennyit a művelet kivesz: {2}
  std::string_view endFault;  // A lengyelforma vége: a veremben nem pontosan egy érték maradt: {1}
  std::string_view value;     // A lengyelforma végére ért: a kifejezés értéke {1}.
};

const StepTexts& StepTextsOf(con::Language language);

// The steps of `trace`, recorded as the batch mode's trace records them: the conversion (one step
// per token read and the end) and the evaluation (one step per Polish token taken, then the
// token that raised a fault, or the end where not exactly one value was left); a refused text
// gives the checker's message and the caret's column instead.
con::Stepping StepsOfTrace(const ExpressionTrace& trace, con::Language language);

}  // namespace calc
