// The trace as one self-contained HTML page, for both program families: the JSON trace embedded
// in the page's one script, which steps through it (the expression with the active token marked,
// the stacks as boxes, the rule in words, Back and Next, the arrow keys), and the page's one
// style. Nothing is loaded from elsewhere: the page's policy allows no source but its own script
// and style, each by its SHA-256 hash.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "system/messages.h"

namespace con {

// One text of the page: its key (the script and the page's layout name it) and its words in each
// language (UTF-8). Sentences take "{name}" fields the script fills in (the token, the operators
// popped, values).
struct PageText {
  std::string_view key;
  std::string_view hungarian;
  std::string_view english;
};

// Every text the page shows, in one table.
std::span<const PageText> TracePageTexts();

// The JSON text `json` with every "<", ">" and "&" written as \u003c, \u003e and \u0026, so that
// no text inside it can close or open an element of the page. Outside its strings a JSON text
// has none of these, so the result is the same JSON value.
std::string EscapeJsonForScript(std::string_view json);

// The SHA-256 hash of `bytes` in base64, as a content policy names a script or a style.
std::string HashForPolicy(std::string_view bytes);

// The page of the trace `traceJson` (one JSON object, UTF-8) written by `program` ("exprcalc",
// "exprpfx"). The script reads the trace's shape: "expression" or the tokens' texts for the
// text; "conversion" steps; "evaluation" steps and "value" or "fault" when there are; "error"
// for a refused text, shown with a caret under its "column". The page's texts, and its `lang`
// attribute, are in `language`: as the screens, Hungarian unless `--lang en` asked for English.
std::string FormatTracePage(std::string_view program, std::string_view traceJson,
                            Language language = ScreenLanguage());

}  // namespace con
