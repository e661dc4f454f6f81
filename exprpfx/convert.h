// Converting a token file from infix to Polish (postfix) order with the stack of waiting symbols.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "exprlex/stage_shared.h"
#include "exprpfx/symbol_stack.h"

namespace con {
class TextFile;
}
namespace exprlex {
class OutputFile;
}

namespace exprpfx {

// The rule one step of the conversion followed.
enum class StageRule : std::uint8_t {
  srOutput,             // a number, a variable or an end token goes straight to the output
  srPushed,             // an operation finds no waiting one of its priority or above, and waits
  srPoppedByPriority,   // the waiting ones of its priority or above go out first, then it waits
  srParenthesisOpened,  // "(" waits
  srParenthesisClosed,  // ")" sends out the ones above its "(", and both are dropped
  srUnmatchedClose,     // ")" without a "(" sends out the whole stack and is dropped
  srStackFull,          // the stack is full: the symbol is dropped (after any pops)
  srEnd,                // the end of the input: the waiting ones go out
};

// What the plain conversion watches: nothing. A trace passes its own watch with the same calls:
// Push(text, taken) (false when the stack was full and dropped it), Pop(text) for each symbol
// released to the output, Discard(text) for the "(" a ")" removes and for the ")" itself, and
// StepDone(token, rule, stack) when a token read is done (EndDone(stack) when the input is used
// up).
struct NoConversionWatch {
  void Push(std::string_view, bool) {}
  void Pop(std::string_view) {}
  void Discard(std::string_view) {}
  void StepDone(const exprlex::LexToken&, StageRule, const SymbolStack&) {}
  void EndDone(const SymbolStack&) {}
};

// Reads tokens from `source` (ReadFrom) until one has an empty Text, and hands the Polish form to
// `write`, one LexToken at a time, telling `watch` each move. Numbers, variables and tokens of
// kind lxEnd pass straight through; an operation waits on the stack until one of lower or equal
// priority, its closing parenthesis or the end of the input releases it; "(" holds back
// everything above it and is dropped by its ")", or written at the end when left unclosed. A ")"
// without a "(" releases the whole stack and is dropped. Everything from the stack is written
// with kind lxOperation.
template <typename Source, typename Write, typename Watch>
void ConvertTokens(Source& source, Write&& write, Watch& watch) {
  SymbolStack stack;
  exprlex::LexToken current;
  exprlex::LexToken output;
  const auto release = [&] {
    stack.Pop(output.Text);
    output.Kind = exprlex::LexKind::lxOperation;
    watch.Pop(output.Text);
    write(output);
  };
  // Pushes `text`, giving `rule`, or srStackFull when the full stack drops it.
  const auto push = [&](std::string_view text, StageRule rule) {
    const bool taken = !stack.IsFull();
    stack.Push(text);
    watch.Push(text, taken);
    return taken ? rule : StageRule::srStackFull;
  };

  exprlex::ReadFrom(source, current);
  while (!current.Text.empty()) {
    StageRule rule = StageRule::srOutput;
    if (current.Kind != exprlex::LexKind::lxOperation) {
      write(current);
    } else if (current.Text == "(") {
      rule = push(current.Text, StageRule::srParenthesisOpened);
    } else if (current.Text == ")") {
      while (!stack.IsEmpty() && stack.Top() != "(") release();
      rule = stack.IsEmpty() ? StageRule::srUnmatchedClose : StageRule::srParenthesisClosed;
      if (!stack.IsEmpty()) watch.Discard(stack.Top());
      watch.Discard(current.Text);
      stack.Pop(output.Text);
    } else {
      const std::uint8_t priority = PriorityOf(current.Text);
      rule = StageRule::srPushed;
      while (!stack.IsEmpty() && stack.TopPriority() >= priority) {
        release();
        rule = StageRule::srPoppedByPriority;
      }
      rule = push(current.Text, rule);
    }
    watch.StepDone(current, rule, stack);
    exprlex::ReadFrom(source, current);
  }
  while (!stack.IsEmpty()) release();
  watch.EndDone(stack);
}

template <typename Source, typename Write>
void ConvertTokens(Source& source, Write&& write) {
  NoConversionWatch watch;
  ConvertTokens(source, write, watch);
}

// ConvertTokens from the token file (open for reading) to the Polish-form file (open for
// writing), each token as one line; a failed read or write is a run-time error. Neither file is
// opened or closed here.
void ConvertTokenFile(con::TextFile& tokenFile, exprlex::OutputFile& polishFile);

}  // namespace exprpfx
