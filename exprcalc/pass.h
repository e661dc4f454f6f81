// One pass of the calculator's loop and the lines the loop itself writes.
#pragma once

#include <string>
#include <string_view>

#include "exprcalc/error_code.h"
#include "exprcalc/evaluate.h"
#include "exprcalc/formula.h"

namespace calc {

// The word that ends the loop (blanks are already removed, so "v e g e" ends it too).
inline constexpr std::string_view kEndWord = "vege";

// Starts the program: the whole screen cleared in the normal attribute, the generator of RANDOM
// seeded once from the time of day.
void StartCalculator();

// Runs one pass: reads an expression and, unless it is the end word, compiles, lists, asks the
// parameters, evaluates or tabulates it, then writes the key-wait line and waits for a key. Returns
// false when the end word was typed (nothing else of the pass runs then).
bool RunPass();

// When the formula has parameters, asks their values (AskParameterValues) and puts them in place
// of their names in the Polish form.
void SetParameterValues(Formula& formula);

// The loop of passes until the end word, then the whole screen cleared.
void RunCalculator();

// "eredmény:= " and the value in the 17-character form, or the fault's text in its place.
std::string ResultLine(const EvalResult& result);

// "Hibás kifejezés:  ", the blank-free text, "  <--" and the message of `errorCode`.
std::string ErrorLine(std::string_view expression, ErrorCode errorCode);

}  // namespace calc
