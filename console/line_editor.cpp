// The line editor: reads keys into a line, echoing it, until Enter.
//
// The line lies on the screen from its origin onwards, wrapping at the edges of its area (the
// window, or the whole screen for the console device). Positions are kept as offsets from the
// area's top-left cell, counted row by row; the origin's offset goes below zero once the area has
// scrolled the line's start out of sight. Typing at the end, Backspace at the end, Esc and Enter
// change the screen exactly as plain echoing does; an edit inside the line writes the line again
// from the edited character on, with blanks over what it no longer covers.
#include <algorithm>
#include <deque>
#include <vector>

#include "console/state.h"

namespace con::detail {
namespace {

constexpr WindowRect kWholeScreen{1, 1, kColumns, kRows};

class LineEditing {
 public:
  LineEditing(WriteMode mode, std::size_t max, std::vector<std::string>& history)
      : mode_(mode),
        max_(max),
        history_(history),
        screen_(GetState().screen),
        area_(mode == WriteMode::wmScreen ? kWholeScreen : screen_.window()),
        width_(area_.right - area_.left + 1),
        recalled_(history.size()) {
    screen_.SetCursor(std::clamp(screen_.column(), area_.left, area_.right),
                      std::clamp(screen_.row(), area_.top, area_.bottom));
    origin_ = CursorOffset();
  }

  // Edits until Enter; the line entered.
  std::string Run();

 private:
  void Type(std::uint8_t character);
  void EraseBefore();
  void EraseUnder();
  void Clear();
  void EditKey(std::uint8_t scan);
  // Replaces the whole line by `text` (a recalled one), the cursor at its end.
  void Replace(std::string_view text);
  void Recall(int step);
  // Takes the keys up to the paste's end: typed, when the paste's first line fits.
  void Paste();
  // Adds the line entered to the history (not an empty one, nor the newest again); a full
  // history drops its oldest line.
  void Remember();

  // Writes the line from index `from` on, then blanks up to `oldLength`, and puts the cursor at
  // its place in the line.
  void Redraw(std::size_t from, std::size_t oldLength);
  void PlaceCursor();
  void Echo(std::string_view bytes) { (void)screen_.Write(mode_, bytes); }
  long CursorOffset() const {
    return static_cast<long>(screen_.row() - area_.top) * width_ + (screen_.column() - area_.left);
  }
  // After echoing at the end of the line: the origin follows the cursor (the area may have
  // scrolled).
  void FollowCursor() { origin_ = CursorOffset() - static_cast<long>(cursor_); }

  WriteMode mode_;
  std::size_t max_;
  std::vector<std::string>& history_;
  Screen& screen_;
  WindowRect area_;
  int width_;
  std::string line_;
  std::size_t cursor_ = 0;  // index in line_
  long origin_ = 0;         // offset of the line's first character
  std::size_t recalled_;    // index in history_ of the line shown; history_.size() for the own
  std::string draft_;       // the line being typed while a recalled one shows
};

std::string LineEditing::Run() {
  for (;;) {
    NotifyChanged();
    const Key key = NextKeyOrBreak();
    switch (key.kind) {
      case KeyKind::kkExtended:
        EditKey(key.code);
        continue;
      case KeyKind::kkRefused:
        GetState().backend->Bell();
        continue;
      case KeyKind::kkPasteStart:
        Paste();
        continue;
      case KeyKind::kkCharacter:
        break;
      default:
        continue;
    }
    switch (key.code) {
      case kKeyEnter:
        cursor_ = line_.size();
        PlaceCursor();
        Echo("\r\n");
        NotifyChanged();
        Remember();
        return line_;
      case kKeyBackspace:
        EraseBefore();
        break;
      case kKeyEscape:
        Clear();
        break;
      default:
        if (key.code >= 32) Type(key.code);
        break;
    }
  }
}

void LineEditing::EditKey(std::uint8_t scan) {
  switch (scan) {
    case scan::kLeft:
      if (cursor_ > 0) --cursor_;
      break;
    case scan::kRight:
      if (cursor_ < line_.size()) ++cursor_;
      break;
    case scan::kHome:
      cursor_ = 0;
      break;
    case scan::kEnd:
      cursor_ = line_.size();
      break;
    case scan::kDelete:
      EraseUnder();
      return;
    case scan::kUp:
      Recall(-1);
      return;
    case scan::kDown:
      Recall(1);
      return;
    default:
      return;  // function keys and the rest do not edit
  }
  PlaceCursor();
}

void LineEditing::Type(std::uint8_t character) {
  if (line_.size() >= max_) {
    GetState().backend->Bell();
    return;
  }
  const std::size_t oldLength = line_.size();
  line_.insert(line_.begin() + static_cast<std::ptrdiff_t>(cursor_), static_cast<char>(character));
  ++cursor_;
  if (cursor_ == line_.size()) {
    Echo(std::string_view(line_).substr(cursor_ - 1));  // never a bell: control bytes are refused
    FollowCursor();
    return;
  }
  Redraw(cursor_ - 1, oldLength);
}

void LineEditing::EraseBefore() {
  if (cursor_ == 0) return;
  const std::size_t oldLength = line_.size();
  --cursor_;
  line_.erase(cursor_, 1);
  if (cursor_ == line_.size()) {
    screen_.EraseBack(mode_);
    FollowCursor();
    return;
  }
  Redraw(cursor_, oldLength);
}

void LineEditing::EraseUnder() {
  if (cursor_ == line_.size()) return;
  const std::size_t oldLength = line_.size();
  line_.erase(cursor_, 1);
  Redraw(cursor_, oldLength);
}

void LineEditing::Clear() {
  cursor_ = line_.size();
  PlaceCursor();
  for (; !line_.empty(); line_.pop_back()) screen_.EraseBack(mode_);
  cursor_ = 0;
  FollowCursor();
}

void LineEditing::Replace(std::string_view text) {
  const std::size_t oldLength = line_.size();
  line_ = text.substr(0, max_);
  cursor_ = line_.size();
  Redraw(0, oldLength);
}

void LineEditing::Recall(int step) {
  if (step < 0 && recalled_ == 0) return;
  if (step > 0 && recalled_ >= history_.size()) return;
  if (recalled_ == history_.size()) draft_ = line_;
  recalled_ = step < 0 ? recalled_ - 1 : recalled_ + 1;
  Replace(recalled_ == history_.size() ? draft_ : history_[recalled_]);
}

void LineEditing::Paste() {
  std::vector<Key> keys;
  for (Key key = NextKeyOrBreak(); key.kind != KeyKind::kkPasteEnd; key = NextKeyOrBreak()) {
    if (key.kind != KeyKind::kkPasteStart) keys.push_back(key);
  }
  std::size_t firstLine = 0;
  for (const Key& key : keys) {
    if (key.kind != KeyKind::kkCharacter) continue;
    if (key.code == kKeyEnter) break;
    if (key.code >= 32) ++firstLine;
  }
  if (firstLine > max_ - line_.size()) {
    GetState().backend->Bell();
    return;
  }
  std::deque<Key>& pending = GetState().pendingKeys;
  pending.insert(pending.begin(), keys.begin(), keys.end());
}

void LineEditing::Remember() {
  if (line_.empty() || (!history_.empty() && history_.back() == line_)) return;
  if (history_.size() >= kLineHistoryMax) history_.erase(history_.begin());
  history_.push_back(line_);
}

void LineEditing::Redraw(std::size_t from, std::size_t oldLength) {
  // Characters scrolled out of the area are left as they are.
  const std::size_t hidden = origin_ < 0 ? static_cast<std::size_t>(-origin_) : 0;
  const std::size_t start = std::max(from, hidden);
  const std::size_t end = std::max(line_.size(), oldLength);
  if (start < end) {
    const long offset = origin_ + static_cast<long>(start);
    screen_.SetCursor(area_.left + static_cast<int>(offset % width_),
                      area_.top + static_cast<int>(offset / width_));
    std::string text = start < line_.size() ? line_.substr(start) : std::string();
    text.append(end - start - text.size(), ' ');
    Echo(text);
    origin_ = CursorOffset() - static_cast<long>(end);
  }
  PlaceCursor();
}

void LineEditing::PlaceCursor() {
  const long offset = std::max(0L, origin_ + static_cast<long>(cursor_));
  screen_.SetCursor(area_.left + static_cast<int>(offset % width_),
                    area_.top + static_cast<int>(offset / width_));
}

}  // namespace

std::string EditLine(WriteMode mode, std::size_t max, LineHistory history) {
  auto& lines = GetState().histories[static_cast<std::size_t>(history)];
  return LineEditing(mode, max, lines).Run();
}

}  // namespace con::detail
