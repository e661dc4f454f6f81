// Making tokens with their code, and finding the code of an operator text in kOpCodes.
#include "exprcalc/token.h"

#include <cassert>

#include "real6/real6_double_form.h"

namespace calc {

std::optional<OpCode> FindOperator(std::string_view text) {
  for (const OpCodeInfo& info : kOpCodes) {
    // Operand rows have an empty text; without the first test an empty `text` would match the
    // opNumber row.
    if (!info.text.empty() && info.text == text) return info.op;
  }
  return std::nullopt;
}

Token MakeNumberToken(r6::Real6 value) {
  Token token;
  token.kind = TokenKind::tkNumber;
  token.value = value;
  token.valueForm = r6::ToDoubleForm(value);
  token.op = OpCode::opNumber;
  return token;
}

// `name` must already be upper case: nothing here converts it, so "x" would get opVarY.
Token MakeNameToken(std::string_view name) {
  Token token;
  token.kind = TokenKind::tkName;
  token.text = TokenText::From(name);
  token.op = CodeOfName(token.text.view());
  return token;
}

Token MakeOperatorToken(OpCode op) {
  const OpCodeInfo& info = InfoOf(op);
  // Operand codes have an empty text in kOpCodes, so a token made from one would be blank; NDEBUG
  // builds drop this check.
  assert(info.kind == TokenKind::tkOperator || info.kind == TokenKind::tkParen);
  Token token;
  token.kind = info.kind;
  token.text = TokenText::From(info.text);
  token.op = op;
  return token;
}

}  // namespace calc
