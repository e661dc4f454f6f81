// The trace page: its texts, its layout, style and script, and the policy that allows only them.
#include "console/trace_page.h"

#include <nettle/base64.h>
#include <sha2.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace con {

namespace {

// The page's words, in Hungarian and in English. A sentence's fields: {token} the token of the
// step, {popped} the operators it sent to the output, {value} a value put on the stack,
// {operand}/{left}/{right} the values taken, {x}/{y} the point of the evaluation, {k}/{n} a step's
// number and the total, {message} and {code} a refusal's or a fault's text and number, {column}
// where it was raised, {program}.
constexpr PageText kTexts[] = {
    {"title", "{program}: lépésről lépésre", "{program} trace"},
    {"noScript", "A lépéseket az oldal szkriptje mutatja, de ez a böngésző nem futtatja.",
     "The steps are shown by the page's script, which this browser does not run."},
    {"expression", "Kifejezés", "Expression"},
    {"polishForm", "Lengyelforma", "Polish form"},
    {"conversion", "Lengyelformára hozás", "Conversion to Polish form"},
    {"evaluation", "Kiértékelés", "Evaluation"},
    {"evaluationAt", "Kiértékelés X = {x}, Y = {y} mellett", "Evaluation at X = {x}, Y = {y}"},
    {"position", "{k}/{n}. lépés", "Step {k} of {n}"},
    {"reading", "Az olvasott token: {token}", "Token read: {token}"},
    {"readingEnd", "A kifejezés vége", "The end of the expression"},
    {"taking", "A sorra kerülő token: {token}", "Token taken: {token}"},
    {"takingEnd", "A lengyelforma vége", "The end of the Polish form"},
    {"operatorStack", "Operátorverem (a teteje elöl)", "Operator stack (top first)"},
    {"output", "Kimenet", "Output"},
    {"valueStack", "Értékverem (a teteje elöl)", "Value stack (top first)"},
    {"empty", "üres", "empty"},
    {"back", "Vissza", "Back"},
    {"next", "Tovább", "Next"},
    {"keys",
     "Billentyűk: a bal és a jobb nyíl egy lépést lép vissza és előre, a Home és az End az első és "
     "az utolsó lépésre ugrik.",
     "Keys: Left and Right arrows step back and on, Home and End go to the first and the "
     "last step."},
    {"refused", "A kifejezés hibás", "The expression is refused"},
    {"refusal", "{message} (hibakód {code}; oszlop: {column}).",
     "{message} (code {code}), at column {column}."},
    {"refusalNoColumn", "{message} (hibakód {code}).", "{message} (code {code})."},
    {"refusalNoCode", "{message}.", "{message}."},
    {"rule-output", "\u201e{token}\u201d egyenesen a kimenetre kerül.",
     "\u201c{token}\u201d goes straight to the output."},
    {"rule-pushed",
     "\u201e{token}\u201d nem talál a veremben legalább akkora prioritású várakozó műveletet, "
     "ezért a verembe kerül, és ott vár.",
     "\u201c{token}\u201d finds no waiting operator of its priority or above, so it waits on the "
     "stack."},
    {"rule-popped-by-priority",
     "\u201e{token}\u201d a kimenetre küldi a veremben várakozó, legalább akkora prioritású "
     "műveleteket ({popped}), majd a verembe kerül, és ott vár.",
     "\u201c{token}\u201d sends the waiting operators of its priority or above to the output "
     "({popped}), then waits on the stack."},
    {"rule-prefix-waiting",
     "\u201e{token}\u201d előtag-művelet: semmit sem vesz ki a veremből, a verembe kerül, és "
     "megvárja az operandusát.",
     "\u201c{token}\u201d is a prefix operator: it waits on the stack for its operand, popping "
     "nothing."},
    {"rule-parenthesis-opened",
     "A \u201e(\u201d a veremben vár, amíg meg nem jön a párja, a \u201e)\u201d.",
     "\u201c(\u201d waits on the stack until its \u201c)\u201d comes."},
    {"rule-parenthesis-closed",
     "A \u201e)\u201d a kimenetre küldi a párja, a \u201e(\u201d fölötti műveleteket ({popped}), "
     "és "
     "mindkét zárójel elmarad.",
     "\u201c)\u201d sends the operators above its \u201c(\u201d to the output ({popped}), and both "
     "parentheses are dropped."},
    {"rule-parenthesis-closed-none",
     "A \u201e)\u201d párja, a \u201e(\u201d fölött nincs művelet: mindkét zárójel elmarad.",
     "\u201c)\u201d finds no operator above its \u201c(\u201d: both parentheses are dropped."},
    {"rule-unmatched-close",
     "A \u201e)\u201d nyitó pár nélkül áll: az egész verem a kimenetre kerül ({popped}), és a "
     "\u201e)\u201d elmarad.",
     "\u201c)\u201d has no \u201c(\u201d: the whole stack goes to the output ({popped}), and the "
     "\u201c)\u201d is dropped."},
    {"rule-unmatched-close-none",
     "A \u201e)\u201d nyitó pár nélkül áll, és a verem üres: a \u201e)\u201d elmarad.",
     "\u201c)\u201d has no \u201c(\u201d and the stack is empty: the \u201c)\u201d is dropped."},
    {"rule-stack-full", "A verem megtelt: \u201e{token}\u201d elvész.",
     "The stack is full: \u201c{token}\u201d is dropped."},
    {"rule-end", "A kifejezés vége: a várakozó műveletek a kimenetre kerülnek ({popped}).",
     "The end of the expression: the waiting operators go to the output ({popped})."},
    {"rule-end-none", "A kifejezés vége: nem vár művelet.",
     "The end of the expression: no operator is waiting."},
    {"eval-number", "Szám ({token}): az értékverembe kerül.",
     "The number {token} goes onto the value stack."},
    {"eval-name", "\u201e{token}\u201d értéke {value}, ez kerül az értékverembe.",
     "\u201c{token}\u201d stands for {value}, which goes onto the value stack."},
    {"eval-unary",
     "\u201e{token}\u201d kiveszi a felső értéket, {operand}, és visszateszi az eredményt, "
     "{value}.",
     "\u201c{token}\u201d takes the top value, {operand}, and puts back its result, {value}."},
    {"eval-binary",
     "\u201e{token}\u201d kiveszi a két felső értéket, {left} és {right}, és visszateszi az "
     "eredményüket, {value}.",
     "\u201c{token}\u201d takes the top two values, {left} and {right}, and puts back their "
     "result, {value}."},
    {"eval-value",
     "A lengyelforma végére ért: az egyetlen megmaradt érték, {value}, a kifejezés értéke.",
     "The Polish form is read: the one value left, {value}, is the expression's "
     "value."},
    {"eval-fault-step",
     "\u201e{token}\u201d, a lengyelforma {k}. tokenje, nem végezhető el: {message}.",
     "\u201c{token}\u201d, token {k} of the Polish form, cannot be done: "
     "{message}."},
    {"eval-fault-end", "A lengyelforma végén: {message}.",
     "At the end of the Polish form: {message}."},
    {"value", "Érték: {value}", "Value: {value}"},
    {"fault", "Hiba: {message}", "Fault: {message}"},
};

// The page's layout. "@name@" is a text of the table (HTML-escaped); @LANGUAGE@ is the texts'
// language code, and @POLICY@, @STYLE@ and @SCRIPT@ are filled in last.
constexpr std::string_view kLayout = R"(<!DOCTYPE html>
<html lang="@LANGUAGE@">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="@POLICY@">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>@title@</title>
<style>@STYLE@</style>
</head>
<body>
<main>
<h1 id="title">@title@</h1>
<noscript><p>@noScript@</p></noscript>
<section class="reading" aria-labelledby="reading-heading">
<h2 id="reading-heading">@expression@</h2>
<p id="text" class="text code"></p>
</section>
<section id="refusal" class="refusal" hidden>
<h2>@refused@</h2>
<p id="refusal-message"></p>
</section>
<section id="stepper" hidden aria-labelledby="phase">
<h2 id="phase"></h2>
<div id="status" class="status" aria-live="polite" aria-atomic="true">
<p id="position" class="position"></p>
<p id="token" class="token-line"></p>
<p id="rule" class="rule"></p>
</div>
<div class="areas">
<section class="area" aria-labelledby="stack-heading">
<h3 id="stack-heading"></h3>
<ol id="stack" class="boxes column"></ol>
<p id="stack-empty" class="empty">@empty@</p>
</section>
<section id="output-area" class="area" aria-labelledby="output-heading">
<h3 id="output-heading">@output@</h3>
<ol id="output" class="boxes row"></ol>
<p id="output-empty" class="empty">@empty@</p>
</section>
</div>
<p id="result" class="result" hidden></p>
<nav class="buttons">
<button type="button" id="back">@back@</button>
<button type="button" id="next">@next@</button>
</nav>
<p class="keys">@keys@</p>
</section>
</main>
<script>@SCRIPT@</script>
</body>
</html>
)";

// The browser compares this text with its hash in the policy, so the whole literal counts, its
// opening line break included. The script hands a stack over with its top last: column-reverse
// puts that last box uppermost and :last-child gives it the stronger border, so the values 2, 5
// show 5 above 2. The two must change together. [hidden] is !important so that a display set by
// another rule can't show an element the script has hidden. The active token's ink is fixed at
// black because --mark is the same yellow in the light and the dark scheme.
constexpr std::string_view kStyle = R"(
:root { color-scheme: light dark; --ink: #1b1b1b; --muted: #5a5a5a; --paper: #fcfcfa;
  --line: #7a7a7a; --mark: #ffd54a; --box: #e6eefc; --fault: #b00020; --focus: #1553b6; }
@media (prefers-color-scheme: dark) {
  :root { --ink: #ececec; --muted: #b0b0b0; --paper: #161616; --line: #8a8a8a; --mark: #ffd54a;
    --box: #1e2b44; --fault: #ff8a80; --focus: #8ab4ff; } }
* { box-sizing: border-box; }
[hidden] { display: none !important; }
body { margin: 0; font: 1rem/1.5 system-ui, sans-serif; color: var(--ink); background: var(--paper); }
main { max-width: 46rem; margin: 0 auto; padding: 0.75rem 1rem 2rem; }
h1 { font-size: 1.35rem; margin: 0 0 0.5rem; }
h2 { font-size: 1.1rem; margin: 1rem 0 0.4rem; }
h3 { font-size: 0.95rem; margin: 0 0 0.4rem; font-weight: 600; }
p { margin: 0.3rem 0; }
.code, .box { font-family: ui-monospace, "DejaVu Sans Mono", "Liberation Mono", monospace; }
.text { font-size: 1.3rem; line-height: 2.6; margin: 0; overflow-wrap: anywhere; word-break: break-all; }
.text .piece { padding: 0.15em 0.08em; border-radius: 0.2em; }
.text .read { color: var(--muted); }
.text .active { background: var(--mark); color: #000; outline: 2px solid #000; }
.text .fault { outline: 2px solid var(--fault); }
.text.polish .piece { margin-right: 0.45em; }
.caret { position: relative; }
.caret::after { content: "^"; position: absolute; left: 0; right: 0; top: 1.1em; text-align: center;
  color: var(--fault); font-weight: 700; }
.refusal { border-left: 4px solid var(--fault); padding-left: 0.75rem; }
.status { min-height: 6.5em; }
.position { color: var(--muted); }
.token-line { font-weight: 600; }
.areas { display: grid; grid-template-columns: repeat(auto-fit, minmax(min(100%, 13rem), 1fr));
  gap: 0.75rem; margin-top: 0.5rem; }
.area { border: 1px solid var(--line); border-radius: 0.4rem; padding: 0.5rem 0.75rem; min-width: 0; }
.boxes { list-style: none; margin: 0; padding: 0; display: flex; gap: 0.35rem; }
.boxes.column { flex-direction: column-reverse; align-items: flex-start; }
.boxes.row { flex-wrap: wrap; }
.box { border: 2px solid var(--line); background: var(--box); border-radius: 0.3rem;
  padding: 0.05rem 0.5rem; max-width: 100%; overflow-wrap: anywhere; }
.boxes.column .box:last-child { border-color: var(--ink); }
.empty { color: var(--muted); font-style: italic; margin: 0; }
.result { font-weight: 700; font-size: 1.1rem; margin-top: 0.75rem; }
.result.fault { color: var(--fault); }
.buttons { display: flex; gap: 0.75rem; margin: 1rem 0 0.5rem; }
button { font: inherit; font-size: 1.05rem; min-width: 6.5rem; min-height: 2.75rem; padding: 0.4rem 1rem;
  border: 2px solid var(--ink); border-radius: 0.4rem; background: var(--paper); color: var(--ink);
  cursor: pointer; }
button:disabled { opacity: 0.45; cursor: default; }
button:focus-visible { outline: 3px solid var(--focus); outline-offset: 2px; }
.keys { color: var(--muted); font-size: 0.9rem; }
)";

// The script after the line that defines PAGE: {"program", "texts", "trace"}.
constexpr std::string_view kScript = R"(
(function () {
  const trace = PAGE.trace;
  const texts = PAGE.texts;
  const byId = (id) => document.getElementById(id);
  const fill = (key, fields) => (texts[key] || key).replace(/\{(\w+)\}/g,
    (whole, name) => (name in fields ? String(fields[name]) : whole));
  const trimmed = (value) => String(value).trim();

  const tokens = trace.tokens || [];
  const text = typeof trace.expression === "string" ? trace.expression
    : tokens.map((token) => token.text).join("");
  const characters = Array.from(text);
  document.title = fill("title", { program: PAGE.program }) + ": " + text;

  // A piece of the text: a token's characters (from its column to the next token's, the text
  // being blank-free), or one character of a refused text.
  function piece(content, classes) {
    const span = document.createElement("span");
    span.className = "piece " + classes;
    span.textContent = content;
    return span;
  }
  function showPieces(pieces, polish) {
    const box = byId("text");
    box.classList.toggle("polish", polish);
    box.replaceChildren(...pieces);
  }

  function showRefusal(error) {
    const pieces = characters.map((character) => piece(character, ""));
    if (error.column !== null && error.column !== undefined) {
      while (pieces.length < error.column) pieces.push(piece("\u00a0", ""));
      const caret = pieces[error.column - 1];
      caret.classList.add("caret");
      caret.dataset.column = String(error.column);
    }
    showPieces(pieces, false);
    const key = error.code === null ? "refusalNoCode"
      : error.column === null ? "refusalNoColumn" : "refusal";
    byId("refusal-message").textContent = fill(key, error);
    byId("refusal").hidden = false;
  }

  if (trace.error) {
    showRefusal(trace.error);
    return;
  }

  const conversion = trace.conversion || [];
  const evaluation = Array.isArray(trace.evaluation) ? trace.evaluation : null;
  const polish = trace.substituted || trace.polish || [];
  const steps = conversion.map((step, index) => ({ phase: "conversion", index, step }));
  if (evaluation) {
    evaluation.forEach((step, index) => steps.push({ phase: "evaluation", index, step }));
    steps.push({ phase: "evaluation", index: evaluation.length, step: null });
  }
  let current = 0;

  // The boxes of a stack or the output; `shown` gives a box's text.
  function showBoxes(id, values, shown) {
    const list = byId(id);
    list.replaceChildren(...values.map((value) => {
      const item = document.createElement("li");
      item.className = "box";
      item.textContent = shown(value);
      return item;
    }));
    byId(id + "-empty").hidden = values.length > 0;
  }

  function conversionSentence(step) {
    const popped = step.moves.filter((move) => move.startsWith("pop ")).map((move) => move.slice(4));
    const key = "rule-" + step.action;
    const none = popped.length === 0 && (key + "-none") in texts;
    return fill(none ? key + "-none" : key, { token: step.token, popped: popped.join(", ") });
  }

  function showConversion(step) {
    const pieces = tokens.map((token, index) => {
      const end = index + 1 < tokens.length ? tokens[index + 1].column - 1 : characters.length;
      const read = step.column === null || token.column < step.column;
      const classes = token.column === step.column ? "active" : read ? "read" : "";
      const span = piece(characters.slice(token.column - 1, end).join(""), classes);
      if (classes === "active") span.setAttribute("aria-current", "true");
      return span;
    });
    showPieces(pieces, false);
    byId("reading-heading").textContent = texts.expression;
    byId("phase").textContent = texts.conversion;
    byId("token").textContent = step.token === null ? texts.readingEnd
      : fill("reading", { token: step.token });
    byId("rule").textContent = conversionSentence(step);
    byId("stack-heading").textContent = texts.operatorStack;
    showBoxes("stack", step.stack, String);
    showBoxes("output", step.output, String);
    byId("output-area").hidden = false;
    byId("result").hidden = true;
  }

  function evaluationSentence(index) {
    const step = evaluation[index];
    const before = index > 0 ? evaluation[index - 1].stack : [];
    const after = step.stack;
    const value = trimmed(after[after.length - 1]);
    const token = step.token;
    if (after.length > before.length) {
      const key = polish[index] && polish[index].kind === "number" ? "eval-number" : "eval-name";
      return fill(key, { token, value });
    }
    if (after.length === before.length)
      return fill("eval-unary", { token, value, operand: trimmed(before[before.length - 1]) });
    const [left, right] = before.slice(-2).map(trimmed);
    return fill("eval-binary", { token, value, left, right });
  }

  function showEvaluation(index) {
    const end = index === evaluation.length;
    const faultIndex = trace.fault && trace.fault.step ? trace.fault.step - 1 : -1;
    const pieces = polish.map((token, at) => {
      const classes = at === index ? "active" : at < index ? "read" : "";
      const span = piece(token.text, classes + (end && at === faultIndex ? " fault" : ""));
      if (at === index) span.setAttribute("aria-current", "true");
      return span;
    });
    showPieces(pieces, true);
    byId("reading-heading").textContent = texts.polishForm;
    byId("phase").textContent = fill("evaluationAt", { x: trimmed(trace.x), y: trimmed(trace.y) });
    byId("stack-heading").textContent = texts.valueStack;
    byId("output-area").hidden = true;
    const result = byId("result");
    if (!end) {
      byId("token").textContent = fill("taking", { token: evaluation[index].token });
      byId("rule").textContent = evaluationSentence(index);
      showBoxes("stack", evaluation[index].stack, trimmed);
      result.hidden = true;
      return;
    }
    byId("token").textContent = texts.takingEnd;
    showBoxes("stack", index > 0 ? evaluation[index - 1].stack : [], trimmed);
    if (trace.fault) {
      const fault = trace.fault;
      byId("rule").textContent = fault.step === null ? fill("eval-fault-end", fault)
        : fill("eval-fault-step", { token: fault.token, k: fault.step, message: fault.message });
      result.textContent = fill("fault", fault);
      result.className = "result fault";
    } else {
      const value = trimmed(trace.value);
      byId("rule").textContent = fill("eval-value", { value });
      result.textContent = fill("value", { value });
      result.className = "result";
    }
    result.hidden = false;
  }

  function show() {
    const { phase, index, step } = steps[current];
    const total = phase === "conversion" ? conversion.length : evaluation.length + 1;
    byId("position").textContent = fill("position", { k: index + 1, n: total });
    if (phase === "conversion") showConversion(step);
    else showEvaluation(index);
    const stepper = byId("stepper");
    stepper.dataset.phase = phase;
    stepper.dataset.step = String(index + 1);
    stepper.dataset.page = String(current + 1);
    const back = byId("back");
    const next = byId("next");
    const focused = document.activeElement;
    back.disabled = current === 0;
    next.disabled = current === steps.length - 1;
    if (focused === back && back.disabled) next.focus();
    if (focused === next && next.disabled) back.focus();
  }

  function go(page) {
    const target = Math.max(0, Math.min(steps.length - 1, page));
    if (target === current) return;
    current = target;
    show();
  }

  byId("back").addEventListener("click", () => go(current - 1));
  byId("next").addEventListener("click", () => go(current + 1));
  document.addEventListener("keydown", (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const moves = { ArrowLeft: current - 1, ArrowRight: current + 1, Home: 0, End: steps.length - 1 };
    if (!(event.key in moves)) return;
    event.preventDefault();
    go(moves[event.key]);
  });
  byId("stepper").hidden = false;
  show();
})();
)";

// A character and the text written in its place.
struct Replacement {
  // One byte is compared, so only ASCII characters can stand here; a character of several UTF-8
  // bytes would not fit.
  char character;
  // A view that owns nothing: both tables below point it at string literals, which last as long as
  // the program.
  std::string_view text;
};

// `text` with each character of `replacements` written as its text.
std::string ReplaceCharacters(std::string_view text, std::span<const Replacement> replacements) {
  // The result is built apart from the input, so a replacement is never looked at again: the "&"
  // of an "&lt;" just written does not become "&amp;". With the HTML table "a<b&c" gives
  // "a&lt;b&amp;c", whatever the order of the entries.
  std::string out;
  // Exact when nothing is replaced; each replacement longer than one byte may make the string grow
  // beyond it.
  out.reserve(text.size());
  // Going byte by byte does no harm to UTF-8: every byte of a character beyond ASCII is 0x80 or
  // above, so it matches no ASCII entry and is copied as it is.
  for (const char c : text) {
    // A linear search is enough for tables of three or four entries. The first match wins, so a
    // character listed twice would use its earlier text.
    const auto found = std::find_if(replacements.begin(), replacements.end(),
                                    [c](const Replacement& entry) { return entry.character == c; });
    if (found == replacements.end())
      out.push_back(c);
    else
      out += found->text;
  }
  return out;
}

// These serve element text and double-quoted attribute values. The apostrophe is not among them,
// so a text escaped this way must not be put in a single-quoted attribute.
constexpr Replacement kHtmlReferences[] = {
    {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}};
constexpr Replacement kScriptEscapes[] = {{'<', "\\u003c"}, {'>', "\\u003e"}, {'&', "\\u0026"}};

// The page's texts as HTML text.
std::string EscapeHtml(std::string_view text) {
  return ReplaceCharacters(text, kHtmlReferences);
}

// Fills every "{name}" of the text with the value and leaves other fields as they are. The value
// goes in unescaped, so FillLayout escapes the result afterwards. The script has its own fill()
// for the fields known only in the browser.
std::string FillField(std::string_view text, std::string_view name, std::string_view value) {
  std::string out(text);
  // The braces are part of what is sought, so the bare word in a sentence is left alone: the name
  // "program" looks for the nine characters "{program}".
  const std::string field = "{" + std::string(name) + "}";
  // The search goes on behind the inserted value, so a value that itself contains the field cannot
  // make the loop endless. For "{program} trace" and "exprcalc", the field is found at 0, nine
  // characters are replaced, and the search resumes at 8, where it finds nothing more.
  for (std::size_t at = 0; (at = out.find(field, at)) != std::string::npos; at += value.size())
    out.replace(at, field.size(), value);
  return out;
}

// A text of the table in `language`.
std::string_view TextIn(const PageText& text, Language language) {
  // Hungarian is the fallback: any value other than lgEnglish selects it. FormatTracePage makes
  // the same choice for the lang attribute, so a further language has to be added in both places.
  return language == Language::lgEnglish ? text.english : text.hungarian;
}

// Each "@key@" of the layout replaced by its text in `language`, HTML-escaped; the "{program}"
// field of the texts filled in.
std::string FillLayout(std::string_view program, Language language) {
  // Works on its own copy, since kLayout is constant and serves every call.
  std::string out(kLayout);
  // The whole table is tried, also the keys that only the script uses, such as "rule-end"; the
  // layout has no mark for those, so they change nothing. A text already put in is searched again
  // for the marks of later keys, so no text may contain such a mark.
  for (const PageText& text : kTexts) {
    // The marks on both sides keep a key from matching ordinary markup: "title" alone would also
    // hit the title element and the id of the heading.
    const std::string mark = "@" + std::string(text.key) + "@";
    // The program's name goes in before the escaping, so it is escaped along with the words around
    // it. Escaping first would leave the name as raw HTML.
    const std::string shown = EscapeHtml(FillField(TextIn(text, language), "program", program));
    // Some marks occur more than once, such as @title@ in the head and in the heading, and @empty@
    // under both lists, so the loop runs until none is left. It continues behind each inserted
    // text.
    for (std::size_t at = 0; (at = out.find(mark, at)) != std::string::npos; at += shown.size())
      out.replace(at, mark.size(), shown);
  }
  // The capitalised marks are still in the result: the search is case-sensitive and no key of the
  // table is spelled like them. FormatTracePage fills them in.
  return out;
}

// Replaces the first occurrence only, and the mark must be there: for a missing one find() gives
// npos, and replace() then throws std::out_of_range. The content goes in unescaped, so the caller
// must pass text that already suits its place in the page.
void ReplaceMark(std::string& page, std::string_view mark, std::string_view content) {
  page.replace(page.find(mark), mark.size(), content);
}

}  // namespace

// The span refers to the constant table itself, so it stays valid for the whole run and the caller
// has nothing to free. The order is the table's, which is also the order of the texts in the
// page's JSON.
std::span<const PageText> TracePageTexts() {
  return kTexts;
}

std::string EscapeJsonForScript(std::string_view json) {
  return ReplaceCharacters(json, kScriptEscapes);
}

// Gives the bare base64 text; the "sha256-" prefix and the single quotes a policy needs around it
// are added by FormatTracePage. Pass exactly the bytes that will stand between the element's tags,
// as one differing blank makes another hash and the browser then ignores the element.
std::string HashForPolicy(std::string_view bytes) {
  SHA2_CTX context;
  SHA256Init(&context);
  SHA256Update(&context, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  // The raw digest is 32 bytes, not hexadecimal text; a policy takes the base64 of these bytes.
  std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
  SHA256Final(digest.data(), &context);
  // The encoder writes no terminating zero and does not size its target, so the string must have
  // its full length beforehand. For 32 bytes that is 11 groups of four, 44 characters; the last
  // group covers only two bytes and so ends in one "=".
  std::string encoded(BASE64_ENCODE_RAW_LENGTH(SHA256_DIGEST_LENGTH), '\0');
  base64_encode_raw(encoded.data(), digest.size(), digest.data());
  return encoded;
}

// Builds from the inside out: the JSON, the script around it, the policy with the hashes of the
// script and the style, and last the page. The order is forced, because a hash can only be taken
// of finished text. The trace is not checked here, so it has to be one complete JSON object; an
// empty text would leave "trace" without a value and the script would not parse.
std::string FormatTracePage(std::string_view program, std::string_view traceJson,
                            Language language) {
  // The ordered kind keeps the keys as inserted, so the page lists the texts in the table's order
  // instead of sorted by key.
  nlohmann::ordered_json texts = nlohmann::ordered_json::object();
  // Only the chosen language goes into the page. The texts keep all their fields, "{program}"
  // included: the script fills them, the title's from PAGE.program.
  for (const PageText& text : kTexts) texts[std::string(text.key)] = TextIn(text, language);
  const nlohmann::ordered_json page{{"program", program}, {"texts", texts}};
  // The trace goes in as given: parsing and writing it again would only cost time.
  while (!traceJson.empty() && traceJson.back() == '\n') traceJson.remove_suffix(1);
  // Written without line breaks or indentation, so the last character is the object's closing
  // brace, which the next steps rely on. The program's name must be valid UTF-8, or dump() throws.
  std::string pageJson = page.dump();
  // Reopens the object so that the trace can be added as its last member:
  // {"program":"exprcalc","texts":{...}} loses its final brace, then gets ,"trace":{...} and the
  // brace again.
  pageJson.pop_back();
  pageJson += ",\"trace\":" + std::string(traceJson) + "}";

  // "use strict" counts as a directive only ahead of every other statement, so it comes before
  // PAGE. PAGE must come before kScript, which reads it at once. Only the JSON is escaped, and
  // that covers the trace, the texts and the program's name alike; kScript holds "<" and "=>" as
  // code and must stay as it is, so it must never contain a closing script tag.
  const std::string script = "\n\"use strict\";\nconst PAGE = " + EscapeJsonForScript(pageJson) +
                             ";" + std::string(kScript);
  // default-src 'none' forbids every kind of loading that is not named after it. base-uri and
  // form-action do not fall back on default-src, so they are closed separately. The policy uses
  // single quotes only, since it goes into a double-quoted attribute.
  const std::string policy = "default-src 'none'; script-src 'sha256-" + HashForPolicy(script) +
                             "'; style-src 'sha256-" + HashForPolicy(kStyle) +
                             "'; base-uri 'none'; form-action 'none'";
  // The layout's texts are filled in while the script is still a mark. With the script in place
  // already, an expression containing "@next@" would be changed by the replacement, and the script
  // would no longer match its hash.
  std::string out = FillLayout(program, language);
  ReplaceMark(out, "@LANGUAGE@", language == Language::lgEnglish ? "en" : "hu");
  ReplaceMark(out, "@POLICY@", policy);
  ReplaceMark(out, "@STYLE@", kStyle);
  // Last, because the script carries the trace: text in it that looks like one of the other marks
  // is then never searched. The layout has no blank or line break between the script tags and the
  // mark, so the element holds exactly the hashed bytes.
  ReplaceMark(out, "@SCRIPT@", script);
  return out;
}

}  // namespace con
