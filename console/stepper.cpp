// The stepper's view: the framed areas drawn from a Stepping, and the keys that move through it.
// Everything is drawn straight into the screen model (not through the output channel, which a
// program may have bound to a file), each time over the screen's size as it is then.
#include "console/stepper.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>

#include "console/console.h"
#include "console/page_text.h"

namespace con {

namespace {

// ---- Layout ------------------------------------------------------------------------------------

constexpr int kLineTop = 1;
constexpr int kLineBottom = 4;
constexpr int kAreaTop = 5;
constexpr int kStackRight = 20;
constexpr int kOutputLeft = 21;
constexpr int kStackWidth = kStackRight - 2;  // columns 2..19
// The output's box at 24 rows: rows 5..9; a taller screen gives it half of each further row.
constexpr int kOutputBottom = 9;
constexpr int kViewRows = kRows - 1;  // the rows used of the 80x25 screen

// Where the areas stand on the screen as it is now: the 80x25 screen without its last row (an
// 80x24 terminal shows rows 1..24), a larger one whole.
struct Layout {
  int columns;       // the last column
  int keyRow;        // the last row used: the keys
  int placeRow;      // each phase's place
  int areaBottom;    // the bottom border of the stack's, the rule's and the dialogue's boxes
  int outputBottom;  // the bottom border of the output's box
  int ruleTop;       // the top border of the rule's box

  int innerWidth() const { return columns - 2; }  // the line's area: columns 2..columns-1
  int rightWidth() const { return columns - kOutputLeft - 1; }
  int stackRows() const { return areaBottom - kAreaTop - 1; }
  int outputRows() const { return outputBottom - kAreaTop - 1; }
  int ruleRows() const { return areaBottom - ruleTop - 1; }
  int dialogueRows() const { return areaBottom - kAreaTop - 1; }
};

Layout CurrentLayout() {
  const int rows = ScreenRows() > kRows ? ScreenRows() : kViewRows;
  const int areaBottom = rows - 2;
  const int outputBottom = kOutputBottom + (rows - kViewRows) / 2;
  return {ScreenColumns(), rows, rows - 1, areaBottom, outputBottom, outputBottom + 1};
}

// ---- Attributes --------------------------------------------------------------------------------

constexpr std::uint8_t kTextAttribute = kNormalAttribute;
constexpr std::uint8_t kTitleAttribute = kNormalAttribute | kHighIntensity;
constexpr std::uint8_t kReadAttribute = 0x08;    // dark grey: the tokens already read
constexpr std::uint8_t kActiveAttribute = 0x70;  // reverse video: the token being read

// The token being read, and the ones read before it: without colours the active one is bold and
// the read ones plain (dark grey would show bold there too).
std::uint8_t ActiveAttribute() {
  return ColoursShown() ? kActiveAttribute : kTitleAttribute;
}
std::uint8_t ReadAttribute() {
  return ColoursShown() ? kReadAttribute : kTextAttribute;
}

// ---- The view's own texts ----------------------------------------------------------------------

// One column per language.
struct ViewTexts {
  std::string_view place;  // a phase's place: "{1}" the step's number, "{2}" the total
  std::string_view nextKey;
  std::string_view previousKey;
  std::string_view firstKey;
  std::string_view lastKey;
  std::string_view phaseKey;
  std::string_view newTextKey;
  std::string_view endKey;
  std::string_view promptKeys;
  std::string_view moreBelow;  // the stack's entries not shown: "{1}" their count
};

// A text of the view: its bytes in code page 437, which must be its bytes in code page 852 too
// (a build error otherwise), so that both program families show it alike. The glyphs of bytes
// below 0x20 (arrows) are the same in both pages.
template <Utf8Literal text>
consteval std::string_view SharedText() {
  static_assert(Cp437<text> == Cp852<text>, "a text of the view differs between the code pages");
  return Cp437<text>;
}

// Indexed by Language.
constexpr std::array<ViewTexts, 2> kViewTexts{{
    {
        SharedText<"{1}/{2}. lépés">(),
        SharedText<"\x1A,Szóköz:tovább">(),
        SharedText<"\x1B:vissza">(),
        SharedText<"Home:eleje">(),
        SharedText<"End:vége">(),
        SharedText<"Tab:fázis">(),
        SharedText<"Enter:új">(),
        SharedText<"Esc:kilép">(),
        SharedText<"Enter:tovább  Esc:a sor törlése  vege:kilép">(),
        SharedText<"\x19 még {1}">(),
    },
    {
        SharedText<"step {1} of {2}">(),
        SharedText<"\x1A,Space:next">(),
        SharedText<"\x1B:back">(),
        SharedText<"Home:first">(),
        SharedText<"End:last">(),
        SharedText<"Tab:phase">(),
        SharedText<"Enter:new">(),
        SharedText<"Esc:quit">(),
        SharedText<"Enter:go on  Esc:clear the line  vege:quit">(),
        SharedText<"\x19 {1} more">(),
    },
}};
static_assert(kViewTexts.size() == static_cast<std::size_t>(Language::lgEnglish) + 1);

const ViewTexts& TextsOf(Language language) {
  return kViewTexts[static_cast<std::size_t>(language)];
}

// ---- Drawing primitives ------------------------------------------------------------------------

// Writes `bytes` at (column, row) of the screen in `attribute`.
void PutText(int column, int row, std::string_view bytes, std::uint8_t attribute) {
  SetWindow(1, 1, ScreenColumns(), ScreenRows());
  MoveCursor(column, row);
  SetAttribute(attribute);
  WriteLayer(bytes);
}

// `bytes` cut or padded with blanks to `width`.
std::string Fitted(std::string_view bytes, int width) {
  std::string text(bytes.substr(0, static_cast<std::size_t>(width)));
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

// The single-line box's glyphs, the same bytes in both code pages.
template <Utf8Literal glyph>
constexpr char kBoxGlyph = SharedText<glyph>()[0];

// A single-line box over the corners (inclusive), `title` in its top border, its inside blank.
void DrawBox(int left, int top, int right, int bottom, std::string_view title) {
  constexpr char kLine = kBoxGlyph<"─">, kSide = kBoxGlyph<"│">;
  const auto inner = static_cast<std::size_t>(right - left - 1);
  std::string border = title.empty() ? std::string() : kLine + (" " + std::string(title) + " ");
  border.resize(inner, kLine);
  PutText(left, top, kBoxGlyph<"┌"> + border + kBoxGlyph<"┐">, kTextAttribute);
  for (int row = top + 1; row < bottom; ++row)
    PutText(left, row, kSide + std::string(inner, ' ') + kSide, kTextAttribute);
  PutText(left, bottom, kBoxGlyph<"└"> + std::string(inner, kLine) + kBoxGlyph<"┘">,
          kTextAttribute);
}

// The words of `text` in lines of at most `width` characters; a longer word is cut into pieces.
std::vector<std::string> WrapWords(std::string_view text, std::size_t width) {
  std::vector<std::string> lines(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(start, end - start);
    start = end + 1;
    while (!word.empty()) {
      std::string& line = lines.back();
      const std::size_t room = line.empty() ? width : width - std::min(width, line.size() + 1);
      if (room == 0 || (word.size() > room && !line.empty())) {
        lines.emplace_back();
        continue;
      }
      if (!line.empty()) line += ' ';
      line += word.substr(0, room);
      word.remove_prefix(std::min(room, word.size()));
    }
  }
  return lines;
}

// Clears the screen in the text attribute.
void ClearScreen() {
  SetWindow(1, 1, ScreenColumns(), ScreenRows());
  SetAttribute(kTextAttribute);
  ClearWindow();
}

// The status row of the keys, on the cleared screen. The row's last column stays blank: writing
// the last cell of the screen's last row would scroll the screen.
void DrawKeys(const Layout& layout, std::string_view keys) {
  PutText(1, layout.keyRow, keys.substr(0, static_cast<std::size_t>(layout.columns - 1)),
          kTextAttribute);
}

std::string JoinedKeys(const std::vector<std::string_view>& keys) {
  std::string line;
  for (const std::string_view key : keys) line += (line.empty() ? "" : "  ") + std::string(key);
  return line;
}

// Leaves the cursor at the start of the key row, inside the 24 rows an 80x24 terminal shows.
void ParkCursor(const Layout& layout) {
  SetWindow(1, 1, ScreenColumns(), ScreenRows());
  MoveCursor(1, layout.keyRow);
  SetAttribute(kTextAttribute);
}

// ---- The line ----------------------------------------------------------------------------------

// The first column (0-based) of the line shown in `width` columns: the whole line when it fits,
// otherwise a piece centred on `focus` (0-based), kept within the line.
std::size_t LineOffset(std::size_t lineLength, std::size_t focus, std::size_t width) {
  if (lineLength <= width) return 0;
  const std::size_t centred = focus > width / 2 ? focus - width / 2 : 0;
  return std::min(centred, lineLength - width);
}

// What the line's area shows: the line, the characters from `markStart` (0-based) for
// `markLength` marked in the row below, and the characters before `readEnd` already read.
struct LineMark {
  std::size_t readEnd = 0;
  std::size_t markStart = 0;
  std::size_t markLength = 0;
};

// The line with its mark: the marked characters in the active attribute and "^" under them, the
// ones read before them in the read attribute.
void DrawLine(const Layout& layout, std::string_view title, std::string_view line,
              const LineMark& mark) {
  DrawBox(1, kLineTop, layout.columns, kLineBottom, title);
  const auto width = static_cast<std::size_t>(layout.innerWidth());
  const std::size_t offset = LineOffset(line.size(), mark.markStart, width);
  const std::string_view shown = line.substr(std::min(offset, line.size()), width);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const std::size_t place = offset + i;
    std::uint8_t attribute = place < mark.readEnd ? ReadAttribute() : kTextAttribute;
    if (place >= mark.markStart && place < mark.markStart + mark.markLength)
      attribute = ActiveAttribute();
    PutText(2 + static_cast<int>(i), kLineTop + 1, shown.substr(i, 1), attribute);
  }
  if (mark.markLength > 0 && mark.markStart >= offset &&
      mark.markStart - offset < shown.size() + 1) {
    const std::size_t column = mark.markStart - offset;
    const std::size_t length = std::min(mark.markLength, width - column);
    PutText(2 + static_cast<int>(column), kLineTop + 2, std::string(length, '^'), kTextAttribute);
  }
}

void DrawPhaseLine(const Layout& layout, const StepperPhase& phase, const StepperStep& step) {
  if (!step.token) {
    DrawLine(layout, phase.lineTitle, phase.line, {phase.line.size(), 0, 0});
    return;
  }
  const StepperToken& token = phase.tokens.at(*step.token);
  const std::size_t start = token.column - 1;
  DrawLine(layout, phase.lineTitle, phase.line,
           {start, start, std::max<std::size_t>(token.text.size(), 1)});
}

// ---- The stack, the output, the rule -----------------------------------------------------------

// The stack as a column, its top at the top; when it has more entries than rows, the top ones and
// a last row with the count of the rest.
void DrawStack(const Layout& layout, std::string_view title, const std::vector<std::string>& stack,
               const ViewTexts& texts) {
  DrawBox(1, kAreaTop, kStackRight, layout.areaBottom, title);
  const auto rows = static_cast<std::size_t>(layout.stackRows());
  const std::size_t shown = stack.size() <= rows ? stack.size() : rows - 1;
  for (std::size_t i = 0; i < shown; ++i) {
    PutText(2, kAreaTop + 1 + static_cast<int>(i), Fitted(stack[stack.size() - 1 - i], kStackWidth),
            kTextAttribute);
  }
  if (shown < stack.size()) {
    PutText(
        2, kAreaTop + 1 + static_cast<int>(shown),
        Fitted(FillStepText(texts.moreBelow, {std::to_string(stack.size() - shown)}), kStackWidth),
        kTitleAttribute);
  }
}

// The lines of `lines` in the area from (left, top), `rows` of them at most.
void DrawLines(const std::vector<std::string>& lines, int left, int top, int rows) {
  for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < rows; ++i)
    PutText(left, top + static_cast<int>(i), lines[i], kTextAttribute);
}

// The output as a row of texts wrapped into the area; when it does not fit, its end after "...".
void DrawOutput(const Layout& layout, std::string_view title,
                const std::vector<std::string>& output) {
  DrawBox(kOutputLeft, kAreaTop, layout.columns, layout.outputBottom, title);
  const auto width = static_cast<std::size_t>(layout.rightWidth());
  const auto rows = static_cast<std::size_t>(layout.outputRows());
  std::vector<std::string> lines;
  for (std::size_t first = 0; first <= output.size(); ++first) {
    std::string text = first > 0 ? "..." : "";
    for (std::size_t i = first; i < output.size(); ++i)
      text += (text.empty() ? "" : " ") + output[i];
    lines = WrapWords(text, width);
    if (lines.size() <= rows) break;
  }
  DrawLines(lines, kOutputLeft + 1, kAreaTop + 1, layout.outputRows());
}

void DrawRule(const Layout& layout, std::string_view title, std::string_view rule) {
  DrawBox(kOutputLeft, layout.ruleTop, layout.columns, layout.areaBottom, title);
  DrawLines(WrapWords(rule, static_cast<std::size_t>(layout.rightWidth())), kOutputLeft + 1,
            layout.ruleTop + 1, layout.ruleRows());
}

// The place row, on the cleared screen: every phase's place, "name: 3/7. lépés", the one shown
// marked and bright.
void DrawPlaces(const Layout& layout, const Stepping& stepping, const StepperPlace& place,
                const ViewTexts& texts) {
  int column = 1;
  for (std::size_t i = 0; i < stepping.phases.size(); ++i) {
    const StepperPhase& phase = stepping.phases[i];
    const bool shown = i == place.phase;
    const std::string text = std::string(shown ? "\x10" : " ") + phase.name + ": " +
                             FillStepText(texts.place, {std::to_string(place.steps[i] + 1),
                                                        std::to_string(phase.steps.size())});
    PutText(column, layout.placeRow, text, shown ? kTitleAttribute : kTextAttribute);
    column += static_cast<int>(text.size()) + 3;
  }
}

std::string StepKeys(const Stepping& stepping, const ViewTexts& texts) {
  std::vector<std::string_view> keys{texts.nextKey, texts.previousKey, texts.firstKey,
                                     texts.lastKey};
  if (stepping.phases.size() > 1) keys.push_back(texts.phaseKey);
  if (stepping.offersNewText) keys.push_back(texts.newTextKey);
  keys.push_back(texts.endKey);
  return JoinedKeys(keys);
}

void DrawRefusal(const Stepping& stepping, const StepperRefusal& refusal, const ViewTexts& texts) {
  const Layout layout = CurrentLayout();
  ClearScreen();
  LineMark mark;
  if (refusal.column) mark = {0, *refusal.column - 1, 1};
  DrawLine(layout, refusal.lineTitle, refusal.line, mark);
  DrawBox(1, kAreaTop, layout.columns, layout.areaBottom, refusal.title);
  DrawLines(WrapWords(refusal.message, static_cast<std::size_t>(layout.innerWidth())), 2,
            kAreaTop + 1, layout.dialogueRows());
  std::vector<std::string_view> keys;
  if (stepping.offersNewText) keys.push_back(texts.newTextKey);
  keys.push_back(texts.endKey);
  DrawKeys(layout, JoinedKeys(keys));
  ParkCursor(layout);
}

// ---- Keys --------------------------------------------------------------------------------------

enum class StepperKey : std::uint8_t {
  skNext,
  skPrevious,
  skFirst,
  skLast,
  skPhase,
  skNewText,
  skEnd,
  skResized,  // no key: the screen has a new size, to be drawn again
  skOther
};

constexpr std::uint8_t kKeyTab = 9;

StepperKey ReadStepperKey() {
  const std::uint8_t code = ReadKeyCode();
  switch (code) {
    case 0:
      switch (ReadKeyCode()) {
        case scan::kRight:
          return StepperKey::skNext;
        case scan::kLeft:
          return StepperKey::skPrevious;
        case scan::kHome:
          return StepperKey::skFirst;
        case scan::kEnd:
          return StepperKey::skLast;
        case scan::kScreenResized:
          return StepperKey::skResized;
        default:
          return StepperKey::skOther;
      }
    case ' ':
      return StepperKey::skNext;
    case kKeyTab:
      return StepperKey::skPhase;
    case kKeyEnter:
      return StepperKey::skNewText;
    case kKeyEscape:
      return StepperKey::skEnd;
    default:
      return StepperKey::skOther;
  }
}

// Moves `place` as `key` asks (see RunStepper).
void MovePlace(const Stepping& stepping, StepperKey key, StepperPlace& place) {
  const std::size_t phases = stepping.phases.size();
  std::size_t& step = place.steps[place.phase];
  const std::size_t last = stepping.phases[place.phase].steps.size() - 1;
  switch (key) {
    case StepperKey::skNext:
      if (step < last) {
        ++step;
      } else if (place.phase + 1 < phases) {
        ++place.phase;
        place.steps[place.phase] = 0;
      }
      break;
    case StepperKey::skPrevious:
      if (step > 0) {
        --step;
      } else if (place.phase > 0) {
        --place.phase;
        place.steps[place.phase] = stepping.phases[place.phase].steps.size() - 1;
      }
      break;
    case StepperKey::skFirst:
      step = 0;
      break;
    case StepperKey::skLast:
      step = last;
      break;
    case StepperKey::skPhase:
      if (phases > 1) place.phase = (place.phase + 1) % phases;
      break;
    case StepperKey::skNewText:
    case StepperKey::skEnd:
    case StepperKey::skResized:
    case StepperKey::skOther:
      break;
  }
}

}  // namespace

std::string FillStepText(std::string_view pattern, const std::vector<std::string>& values) {
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const std::size_t close = pattern.find('}', i);
    if (pattern[i] == '{' && close == i + 2 && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (index < values.size()) text += values[index];
      i = close;
      continue;
    }
    text += pattern[i];
  }
  return text;
}

void DrawStepperPlace(const Stepping& stepping, const StepperPlace& place, Language language) {
  const ViewTexts& texts = TextsOf(language);
  const StepperPhase& phase = stepping.phases.at(place.phase);
  const StepperStep& step = phase.steps.at(place.steps.at(place.phase));
  const Layout layout = CurrentLayout();
  ClearScreen();
  DrawPhaseLine(layout, phase, step);
  DrawStack(layout, phase.stackTitle, step.stack, texts);
  DrawOutput(layout, phase.outputTitle, step.output);
  DrawRule(layout, phase.ruleTitle, step.rule);
  DrawPlaces(layout, stepping, place, texts);
  DrawKeys(layout, StepKeys(stepping, texts));
  ParkCursor(layout);
}

StepperExit RunStepper(const Stepping& stepping, Language language) {
  const ViewTexts& texts = TextsOf(language);
  if (stepping.refusal) {
    for (;;) {
      DrawRefusal(stepping, *stepping.refusal, texts);
      const StepperKey key = ReadStepperKey();
      if (key == StepperKey::skEnd) return StepperExit::sxEnd;
      if (key == StepperKey::skNewText && stepping.offersNewText) return StepperExit::sxNewText;
    }
  }
  assert(!stepping.phases.empty());
  StepperPlace place{0, std::vector<std::size_t>(stepping.phases.size(), 0)};
  for (;;) {
    DrawStepperPlace(stepping, place, language);
    const StepperKey key = ReadStepperKey();
    if (key == StepperKey::skEnd) return StepperExit::sxEnd;
    if (key == StepperKey::skNewText && stepping.offersNewText) return StepperExit::sxNewText;
    MovePlace(stepping, key, place);
  }
}

void ShowStepperPrompt(std::string_view lineTitle, std::string_view dialogueTitle,
                       Language language) {
  const Layout layout = CurrentLayout();
  ClearScreen();
  DrawBox(1, kLineTop, layout.columns, kLineBottom, lineTitle);
  DrawBox(1, kAreaTop, layout.columns, layout.areaBottom, dialogueTitle);
  DrawKeys(layout, TextsOf(language).promptKeys);
  SetAttribute(kTextAttribute);
  SetWindow(2, kLineTop + 1, layout.columns - 1, kLineBottom - 1);
}

void OpenStepperDialogue() {
  const Layout layout = CurrentLayout();
  SetAttribute(kTextAttribute);
  SetWindow(2, kAreaTop + 1, layout.columns - 1, layout.areaBottom - 1);
}

}  // namespace con
