// Converting a token file from infix to Polish (postfix) order with the stack of waiting symbols.
#pragma once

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

// What the plain conversion watches: nothing. A trace passes its own watch with the same calls:
// Push(text, taken) (false when the stack was full and dropped it), Pop(text) for each symbol
// released to the output, Discard(text) for the "(" a ")" removes and for the ")" itself, and
// StepDone(token, stack) when a token read is done (EndDone(stack) when the input is used up).
struct NoConversionWatch {
  void Push(std::string_view, bool) {}
  void Pop(std::string_view) {}
  void Discard(std::string_view) {}
  void StepDone(const exprlex::LexToken&, const SymbolStack&) {}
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
  const auto push = [&](std::string_view text) {
    const bool taken = !stack.IsFull();
    stack.Push(text);
    watch.Push(text, taken);
  };

  exprlex::ReadFrom(source, current);
  while (!current.Text.empty()) {
    if (current.Kind != exprlex::LexKind::lxOperation) {
      write(current);
    } else if (current.Text == "(") {
      push(current.Text);
    } else if (current.Text == ")") {
      while (!stack.IsEmpty() && stack.Top() != "(") release();
      if (!stack.IsEmpty()) watch.Discard(stack.Top());
      watch.Discard(current.Text);
      stack.Pop(output.Text);
    } else {
      const std::uint8_t priority = PriorityOf(current.Text);
      while (!stack.IsEmpty() && PriorityOf(stack.Top()) >= priority) release();
      push(current.Text);
    }
    watch.StepDone(current, stack);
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
