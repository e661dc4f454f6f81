// Converting a token file from infix to Polish (postfix) order with the stack of waiting symbols.
#pragma once

#include <string>

#include "exprlex/lex_token.h"
#include "exprpfx/symbol_stack.h"

namespace con {
class TextFile;
}
namespace exprlex {
class OutputFile;
}

namespace exprpfx {

// Reads tokens from `source` (ReadFrom) until one has an empty Text, and hands the Polish form to
// `write`, one LexToken at a time. Numbers, variables and tokens of kind lxEnd pass straight
// through; an operation waits on the stack until one of lower or equal priority, its closing
// parenthesis or the end of the input releases it; "(" holds back everything above it and is
// dropped by its ")", or written at the end when left unclosed. A ")" without a "(" releases the
// whole stack and is dropped. Everything from the stack is written with kind lxOperation.
template <typename Source, typename Write>
void ConvertTokens(Source& source, Write&& write) {
  SymbolStack stack;
  exprlex::LexToken current;
  exprlex::LexToken output;
  const auto release = [&] {
    stack.Pop(output.Text);
    output.Kind = exprlex::LexKind::lxOperation;
    write(output);
  };

  exprlex::ReadFrom(source, current);
  while (!current.Text.empty()) {
    if (current.Kind != exprlex::LexKind::lxOperation) {
      write(current);
    } else if (current.Text == "(") {
      stack.Push(current.Text);
    } else if (current.Text == ")") {
      while (!stack.IsEmpty() && stack.Top() != "(") release();
      stack.Pop(output.Text);
    } else {
      const std::uint8_t priority = PriorityOf(current.Text);
      while (!stack.IsEmpty() && PriorityOf(stack.Top()) >= priority) release();
      stack.Push(current.Text);
    }
    exprlex::ReadFrom(source, current);
  }
  while (!stack.IsEmpty()) release();
}

// ConvertTokens from the token file (open for reading) to the Polish-form file (open for
// writing), each token as one line; a failed read or write is a run-time error. Neither file is
// opened or closed here.
void ConvertTokenFile(con::TextFile& tokenFile, exprlex::OutputFile& polishFile);

}  // namespace exprpfx
