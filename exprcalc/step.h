// exprcalc --step: the stepper's loop over expressions. Each expression is compiled and evaluated
// with the trace's recorders attached, and its steps are shown by the console's stepper; the
// expression prompt and the names' values are asked in the stepper's own screen.
#pragma once

#include <span>
#include <string_view>

#include "console/stepper.h"
#include "exprcalc/batch_request.h"

namespace calc {

// The steps of the blank-free `text` (code page 437): compiled with the trace's recorder, the
// names given their values (from `assignments`; the others asked on the stepper's prompt screen,
// X and Y 0 for an empty line), and evaluated with the evaluation's recorder.
con::Stepping StepExpression(std::string_view text, std::span<const Assignment> assignments);

// Steps through the request's expression, if any, then through every expression typed at the
// prompt, until Esc in the stepper or the end word at the prompt; then clears the screen. The
// screen follows the terminal's size, the texts are in the screens' language.
void StepThroughExpressions(const StepRequest& request);

}  // namespace calc
