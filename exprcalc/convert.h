// Conversion of an accepted token list to Polish form.
#pragma once

#include <cstddef>
#include <span>

#include "exprcalc/formula.h"
#include "exprcalc/token.h"

namespace calc {

// The Polish form of `tokens` (no names collected, nothing asked).
TokenList BuildPolishForm(const TokenList& tokens);

// What the trace sees of a conversion: each step's moves in the order they are made, then the
// state the step leaves.
class ConversionObserver {
 public:
  virtual void Output(const Token& token) = 0;   // an operand goes to the output
  virtual void Push(const Token& token) = 0;     // an operator, a function or "(" waits
  virtual void Pop(const Token& token) = 0;      // a waiting one goes to the output
  virtual void Discard(const Token& token) = 0;  // a "(" leaves the stack, not for the output
  // Token `index` of the list is done, or the end when `index` is the count (the waiting ones
  // left go out): the operator stack bottom to top and the output so far.
  virtual void StepDone(std::size_t index, std::span<const Token> stack,
                        const TokenList& output) = 0;

 protected:
  ~ConversionObserver() = default;
};

// BuildPolishForm, telling `observer` every move and step.
TokenList BuildPolishForm(const TokenList& tokens, ConversionObserver& observer);

// Fills formula.polish from `tokens`, then collects the names; when there are parameters, asks
// their values (AskParameterValues) and substitutes them.
void ConvertToPolish(const TokenList& tokens, Formula& formula);

}  // namespace calc
