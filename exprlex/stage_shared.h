// What the two stage programs share, and all that exprpfx may use of exprlex/: the symbol table,
// the token record and the token files' names, the output file, the title and file dialogues.
// They are built as the library exprlex_shared; the rest of exprlex/ is the lexical stage alone.
#pragma once

#include "exprlex/dialogue.h"
#include "exprlex/lex_token.h"
#include "exprlex/output_file.h"
#include "exprlex/symbol_table.h"
#include "exprlex/token_files.h"
