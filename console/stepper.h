// The stepper: a view that walks a conversion (and an evaluation) one step at a time on the text
// screen. A program fills a neutral record, the Stepping, with the texts of its steps (in its own
// code page) and hands it to RunStepper, which draws the framed areas, reads the keys and moves
// between the steps; the view knows no expression, rule or program.
//
// The screen (1-based columns and rows). On the 80x25 screen it takes rows 1..24 only, so that an
// 80x24 terminal shows it whole; a program that follows the terminal's size (FollowTerminalSize)
// gets a larger screen, whose every row and column the view then takes, R being its last row used:
//   rows 1..4      the line (expression or Polish form) with the token being read marked below it
//   rows 5..R-2    the stack as a column (its top at the top) at the left, 20 columns wide; at the
//                  right the output as a growing row (rows 5..9 at 24 rows, half of every further
//                  row to it) and the rule of the step below it
//   row R-1        each phase's place, "3/7. lépés", the phase shown marked
//   row R          the keys
// A change of the terminal's size while the view waits for a key draws it again at the new size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/messages.h"

namespace con {

// A token of a phase's line: its text, and its 1-based column in the line.
struct StepperToken {
  std::string text;
  std::size_t column = 1;
};

// One step: the token being read (an index into the phase's tokens; none at the end), the stack
// bottom to top and the output after it, and the rule applied, in one sentence.
struct StepperStep {
  std::optional<std::size_t> token;
  std::vector<std::string> stack;
  std::vector<std::string> output;
  std::string rule;
};

// A phase (the conversion, the evaluation): its name in the status line, the titles of its areas,
// the line its tokens stand in, and its steps (at least one).
struct StepperPhase {
  std::string name;
  std::string lineTitle;
  std::string stackTitle;
  std::string outputTitle;
  std::string ruleTitle;
  std::string line;
  std::vector<StepperToken> tokens;
  std::vector<StepperStep> steps;
};

// A text that has no steps: the line, the column of the caret under it (none: no caret), and the
// message with its area's title.
struct StepperRefusal {
  std::string lineTitle;
  std::string line;
  std::optional<std::size_t> column;
  std::string title;
  std::string message;
};

// What the view shows: the phases in order (Right goes on from one into the next; Tab jumps
// between them), or a refusal; and whether Enter is offered (a new expression).
struct Stepping {
  std::vector<StepperPhase> phases;
  std::optional<StepperRefusal> refusal;
  bool offersNewText = true;
};

// How the stepper was left: Enter (a new text wanted) or Esc (the end).
enum class StepperExit : std::uint8_t { sxNewText, sxEnd };

// The place in a Stepping: the phase shown and the step of each phase (each keeps its own).
struct StepperPlace {
  std::size_t phase = 0;
  std::vector<std::size_t> steps;
};

// `pattern` with each "{1}", "{2}"... replaced by that value (1-based); a number with no value is
// left out. The programs build their rule sentences with it from their tables.
std::string FillStepText(std::string_view pattern, const std::vector<std::string>& values);

// The view's own texts (the key names, the step's place) are in `language`; the programs pass
// ScreenLanguage() and give their own texts in it.
//
// Shows `stepping` and moves through it by the keys until Enter (when offered) or Esc: Right or
// Space the next step, on into the next phase past a phase's last; Left the previous one, back
// into the previous phase before a phase's first; Home and End the phase's first and last; Tab
// the other phase, at the step it was left at. Every other key is ignored. A refusal takes only
// Enter and Esc.
StepperExit RunStepper(const Stepping& stepping, Language language);

// Draws one place of `stepping` (which has phases), as RunStepper shows it.
void DrawStepperPlace(const Stepping& stepping, const StepperPlace& place, Language language);

// The screen for typing a text: the line's area (titled `lineTitle`) empty and the dialogue's
// area below it (titled `dialogueTitle`), the prompt's keys in the status line; the output window
// is left at the line's two rows, the cursor at their start, for the line editor.
void ShowStepperPrompt(std::string_view lineTitle, std::string_view dialogueTitle,
                       Language language);

// Sets the output window to the dialogue's area of the prompt screen (cursor at its start), for
// the questions that follow the line.
void OpenStepperDialogue();

}  // namespace con
