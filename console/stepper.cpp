// The stepper's view: the framed areas drawn from a Stepping, and the keys that move through it.
// Everything is drawn straight into the screen model (not through the output channel, which a
// program may have bound to a file), on rows 1..24.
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
constexpr int kAreaBottom = 22;
constexpr int kStackRight = 20;
constexpr int kOutputLeft = 21;
constexpr int kOutputBottom = 9;
constexpr int kRuleTop = 10;
constexpr int kPlaceRow = 23;
constexpr int kKeyRow = 24;

constexpr int kInnerWidth = kColumns - 2;                  // the line's area: columns 2..79
constexpr int kStackWidth = kStackRight - 2;               // columns 2..19
constexpr int kStackRows = kAreaBottom - kAreaTop - 1;     // rows 6..21
constexpr int kRightWidth = kColumns - kOutputLeft - 1;    // columns 22..79
constexpr int kOutputRows = kOutputBottom - kAreaTop - 1;  // rows 6..8
constexpr int kRuleRows = kAreaBottom - kRuleTop - 1;      // rows 11..21
constexpr int kDialogueRows = kAreaBottom - kAreaTop - 1;  // rows 6..21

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
  std::string_view stepWord;  // after "3/7"
  std::string_view nextKey;
  std::string_view previousKey;
  std::string_view firstKey;
  std::string_view lastKey;
  std::string_view phaseKey;
  std::string_view newTextKey;
  std::string_view endKey;
  std::string_view promptKeys;
  std::string_view moreBelow;  // before the count of the stack's entries not shown
};

// A text of the view: its bytes in code page 437, which must be its bytes in code page 852 too
// (a build error otherwise), so that both program families show it alike. The glyphs of bytes
// below 0x20 (arrows) are the same in both pages.
template <Utf8Literal text>
consteval std::string_view SharedText() {
  static_assert(Cp437<text> == Cp852<text>, "a text of the view differs between the code pages");
  return Cp437<text>;
}

// Indexed by StepperLanguage.
constexpr std::array<ViewTexts, 1> kViewTexts{{
    {
        SharedText<". lépés">(),
        SharedText<"\x1A,Szóköz:tovább">(),
        SharedText<"\x1B:vissza">(),
        SharedText<"Home:eleje">(),
        SharedText<"End:vége">(),
        SharedText<"Tab:fázis">(),
        SharedText<"Enter:új">(),
        SharedText<"Esc:kilép">(),
        SharedText<"Enter:tovább  Esc:a sor törlése  vege:kilép">(),
        SharedText<"\x19 még ">(),
    },
}};

const ViewTexts& TextsOf(StepperLanguage language) {
  return kViewTexts[static_cast<std::size_t>(language)];
}

// ---- Drawing primitives ------------------------------------------------------------------------

// Writes `bytes` at (column, row) of the screen in `attribute`.
void PutText(int column, int row, std::string_view bytes, std::uint8_t attribute) {
  SetWindow(1, 1, kColumns, kRows);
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

// A single-line box over the corners (inclusive), `title` in its top border, its inside blank.
void DrawBox(int left, int top, int right, int bottom, std::string_view title) {
  const auto inner = static_cast<std::size_t>(right - left - 1);
  std::string border = title.empty() ? std::string() : "\xC4 " + std::string(title) + " ";
  border.resize(inner, '\xC4');
  PutText(left, top, "\xDA" + border + "\xBF", kTextAttribute);
  for (int row = top + 1; row < bottom; ++row)
    PutText(left, row, "\xB3" + std::string(inner, ' ') + "\xB3", kTextAttribute);
  PutText(left, bottom, "\xC0" + std::string(inner, '\xC4') + "\xD9", kTextAttribute);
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

void ClearRow(int row) {
  PutText(1, row, std::string(kColumns, ' '), kTextAttribute);
}

// The status row of the keys.
void DrawKeys(std::string_view keys) {
  ClearRow(kKeyRow);
  PutText(1, kKeyRow, keys.substr(0, kColumns - 1), kTextAttribute);
}

std::string JoinedKeys(const std::vector<std::string_view>& keys) {
  std::string line;
  for (const std::string_view key : keys) line += (line.empty() ? "" : "  ") + std::string(key);
  return line;
}

// Leaves the cursor at the start of the key row, inside the 24 rows an 80x24 terminal shows.
void ParkCursor() {
  SetWindow(1, 1, kColumns, kRows);
  MoveCursor(1, kKeyRow);
  SetAttribute(kTextAttribute);
}

// ---- The line ----------------------------------------------------------------------------------

// The first column (0-based) of the line shown in the area's width: the whole line when it fits,
// otherwise a piece centred on `focus` (0-based), kept within the line.
std::size_t LineOffset(std::size_t lineLength, std::size_t focus) {
  const auto width = static_cast<std::size_t>(kInnerWidth);
  if (lineLength <= width) return 0;
  const std::size_t centred = focus > width / 2 ? focus - width / 2 : 0;
  return std::min(centred, lineLength - width);
}

// The line with the characters from `markStart` (0-based) for `markLength` marked by `marker`
// in the row below, and the characters before `readEnd` in the read attribute, those of the mark
// in the active one.
void DrawLine(std::string_view title, std::string_view line, std::size_t readEnd,
              std::size_t markStart, std::size_t markLength, char marker) {
  DrawBox(1, kLineTop, kColumns, kLineBottom, title);
  const std::size_t offset = LineOffset(line.size(), markStart);
  const std::string_view shown = line.substr(std::min(offset, line.size()), kInnerWidth);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const std::size_t place = offset + i;
    std::uint8_t attribute = place < readEnd ? ReadAttribute() : kTextAttribute;
    if (place >= markStart && place < markStart + markLength) attribute = ActiveAttribute();
    PutText(2 + static_cast<int>(i), kLineTop + 1, shown.substr(i, 1), attribute);
  }
  if (markLength > 0 && markStart >= offset && markStart - offset < shown.size() + 1) {
    const std::size_t column = markStart - offset;
    const std::size_t length = std::min(markLength, kInnerWidth - column);
    PutText(2 + static_cast<int>(column), kLineTop + 2, std::string(length, marker),
            kTextAttribute);
  }
}

void DrawPhaseLine(const StepperPhase& phase, const StepperStep& step) {
  if (!step.token) {
    DrawLine(phase.lineTitle, phase.line, phase.line.size(), 0, 0, '^');
    return;
  }
  const StepperToken& token = phase.tokens.at(*step.token);
  const std::size_t start = token.column - 1;
  DrawLine(phase.lineTitle, phase.line, start, start, std::max<std::size_t>(token.text.size(), 1),
           '^');
}

// ---- The stack, the output, the rule -----------------------------------------------------------

// The stack as a column, its top at the top; when it has more entries than rows, the top ones and
// a last row with the count of the rest.
void DrawStack(std::string_view title, const std::vector<std::string>& stack,
               const ViewTexts& texts) {
  DrawBox(1, kAreaTop, kStackRight, kAreaBottom, title);
  const auto rows = static_cast<std::size_t>(kStackRows);
  const std::size_t shown = stack.size() <= rows ? stack.size() : rows - 1;
  for (std::size_t i = 0; i < shown; ++i) {
    PutText(2, kAreaTop + 1 + static_cast<int>(i), Fitted(stack[stack.size() - 1 - i], kStackWidth),
            kTextAttribute);
  }
  if (shown < stack.size()) {
    PutText(
        2, kAreaTop + 1 + static_cast<int>(shown),
        Fitted(std::string(texts.moreBelow) + std::to_string(stack.size() - shown), kStackWidth),
        kTitleAttribute);
  }
}

// The lines of `lines` in the area from (left, top), `rows` of them at most.
void DrawLines(const std::vector<std::string>& lines, int left, int top, int rows) {
  for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < rows; ++i)
    PutText(left, top + static_cast<int>(i), lines[i], kTextAttribute);
}

// The output as a row of texts wrapped into the area; when it does not fit, its end after "...".
void DrawOutput(std::string_view title, const std::vector<std::string>& output) {
  DrawBox(kOutputLeft, kAreaTop, kColumns, kOutputBottom, title);
  const auto width = static_cast<std::size_t>(kRightWidth);
  std::vector<std::string> lines;
  for (std::size_t first = 0; first <= output.size(); ++first) {
    std::string text = first > 0 ? "..." : "";
    for (std::size_t i = first; i < output.size(); ++i)
      text += (text.empty() ? "" : " ") + output[i];
    lines = WrapWords(text, width);
    if (lines.size() <= static_cast<std::size_t>(kOutputRows)) break;
  }
  DrawLines(lines, kOutputLeft + 1, kAreaTop + 1, kOutputRows);
}

void DrawRule(std::string_view title, std::string_view rule) {
  DrawBox(kOutputLeft, kRuleTop, kColumns, kAreaBottom, title);
  DrawLines(WrapWords(rule, static_cast<std::size_t>(kRightWidth)), kOutputLeft + 1, kRuleTop + 1,
            kRuleRows);
}

// Row 23: every phase's place, "name: 3/7. lépés", the one shown marked and bright.
void DrawPlaces(const Stepping& stepping, const StepperPlace& place, const ViewTexts& texts) {
  ClearRow(kPlaceRow);
  int column = 1;
  for (std::size_t i = 0; i < stepping.phases.size(); ++i) {
    const StepperPhase& phase = stepping.phases[i];
    const bool shown = i == place.phase;
    const std::string text = std::string(shown ? "\x10" : " ") + phase.name + ": " +
                             std::to_string(place.steps[i] + 1) + "/" +
                             std::to_string(phase.steps.size()) + std::string(texts.stepWord);
    PutText(column, kPlaceRow, text, shown ? kTitleAttribute : kTextAttribute);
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
  SetWindow(1, 1, kColumns, kRows);
  SetAttribute(kTextAttribute);
  ClearWindow();
  if (refusal.column) {
    DrawLine(refusal.lineTitle, refusal.line, 0, *refusal.column - 1, 1, '^');
  } else {
    DrawLine(refusal.lineTitle, refusal.line, 0, 0, 0, '^');
  }
  DrawBox(1, kAreaTop, kColumns, kAreaBottom, refusal.title);
  DrawLines(WrapWords(refusal.message, static_cast<std::size_t>(kInnerWidth)), 2, kAreaTop + 1,
            kDialogueRows);
  std::vector<std::string_view> keys;
  if (stepping.offersNewText) keys.push_back(texts.newTextKey);
  keys.push_back(texts.endKey);
  DrawKeys(JoinedKeys(keys));
  ParkCursor();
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

void DrawStepperPlace(const Stepping& stepping, const StepperPlace& place,
                      StepperLanguage language) {
  const ViewTexts& texts = TextsOf(language);
  const StepperPhase& phase = stepping.phases.at(place.phase);
  const StepperStep& step = phase.steps.at(place.steps.at(place.phase));
  SetWindow(1, 1, kColumns, kRows);
  SetAttribute(kTextAttribute);
  ClearWindow();
  DrawPhaseLine(phase, step);
  DrawStack(phase.stackTitle, step.stack, texts);
  DrawOutput(phase.outputTitle, step.output);
  DrawRule(phase.ruleTitle, step.rule);
  DrawPlaces(stepping, place, texts);
  DrawKeys(StepKeys(stepping, texts));
  ParkCursor();
}

StepperExit RunStepper(const Stepping& stepping, StepperLanguage language) {
  const ViewTexts& texts = TextsOf(language);
  if (stepping.refusal) {
    DrawRefusal(stepping, *stepping.refusal, texts);
    for (;;) {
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
                       StepperLanguage language) {
  SetWindow(1, 1, kColumns, kRows);
  SetAttribute(kTextAttribute);
  ClearWindow();
  DrawBox(1, kLineTop, kColumns, kLineBottom, lineTitle);
  DrawBox(1, kAreaTop, kColumns, kAreaBottom, dialogueTitle);
  DrawKeys(TextsOf(language).promptKeys);
  SetAttribute(kTextAttribute);
  SetWindow(2, kLineTop + 1, kColumns - 1, kLineBottom - 1);
}

void OpenStepperDialogue() {
  SetAttribute(kTextAttribute);
  SetWindow(2, kAreaTop + 1, kColumns - 1, kAreaBottom - 1);
}

}  // namespace con
