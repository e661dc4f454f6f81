// The notice box: a white-on-red window over a saved copy of the screen memory, and the key wait.
#include <string>

#include "console/console.h"
#include "redirio/redirio.h"

namespace redirio {
namespace {

constexpr std::size_t kPromptField = 49;

// Saves the screen memory; on leaving the scope puts back the start-up attribute, the whole
// screen as the window (cursor at the top left) and the saved memory, also when the notice ends
// by a break or an error.
class SavedScreen {
 public:
  SavedScreen() : memory_(con::SaveScreen()) {}
  ~SavedScreen() {
    con::SetAttribute(con::StartupAttribute());
    con::SetWindow(1, 1, con::kColumns, con::kRows);
    con::RestoreScreen(memory_);
  }
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;

 private:
  con::ScreenMemory memory_;
};

void DrawNoticeBox() {
  con::SetWindow(kNoticeLeft, kNoticeTop, kNoticeRight, kNoticeBottom);
  con::SetBackground(kNoticeBackground);
  con::SetForeground(kNoticeForeground);
  con::ClearWindow();
}

}  // namespace

std::string PadLeft(std::string_view text, std::size_t width) {
  std::string padded;
  if (width > text.size()) padded.assign(width - text.size(), ' ');
  padded += text;
  return padded;
}

std::string FormatNoticeText(std::string_view text) {
  if (text.size() > kMaxText) text = text.substr(0, kMaxText);
  std::string bytes = PadLeft(text, (text.size() + 75) / 2);
  bytes += "\r\n\r\n";
  bytes += PadLeft(PressAKeyText::Text(), kPromptField);
  return bytes;
}

void ShowNotice(std::string_view text) {
  SavedScreen saved;
  DrawNoticeBox();
  con::Output().Write(FormatNoticeText(text));
  WaitForKey();
}

void ShowEndNotice() {
  SavedScreen saved;
  DrawNoticeBox();
  const std::string bytes = FormatNoticeText(RunTimeErrorNoticeText::Text());
  // The program is already ending, and the output channel may be the very thing that failed: the
  // notice then goes to the screen, and its failure ends nothing a second time.
  try {
    con::Output().Write(bytes);
  } catch (const con::ProgramEnd&) {
    con::Output().BindToLayer();
    con::ClearWindow();
    con::Output().Write(bytes);
  }
  // A break at this key ends nothing more than the notice: the exit code stays the error's.
  try {
    WaitForKey();
  } catch (const con::ProgramEnd&) {
  }
}

void WaitForKey() {
  if (con::ReadKeyCode() == 0) (void)con::ReadKeyCode();  // an extended key's second code
}

}  // namespace redirio
