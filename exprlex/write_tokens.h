// The token stage of exprlex: cutting the normalised expression into tokens, the token file and
// the screen listing.
#pragma once

#include <string>
#include <string_view>

#include "exprlex/lex_token.h"

namespace exprlex {

class OutputFile;

// The listing line of a token: its kind's code, " (", the kind's name, ") " and the whole token.
std::string FormatListingLine(LexKind kind, std::string_view token);

// After the title "Lengyelforma -- kifejezés-felbontás", cuts `expression` (normalised: pieces
// between single blanks) at its blanks and, for each token in order, writes its LexToken line to
// `tokenFile` (open for writing) and its listing line to the standard output channel. An empty
// expression writes nothing after the title. The caller closes the file.
void WriteTokens(std::string_view expression, OutputFile& tokenFile);

}  // namespace exprlex
