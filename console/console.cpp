// Start-up, window, cursor, attributes, writing, keys, time and arguments: the layer's calls on
// the one console of the process.
#include "console/console.h"
#include "console/testing.h"
#include "system/messages.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "console/backend.h"
#include "console/state.h"
#include "system/safe_write.h"
#include "system/signals.h"

namespace con {
namespace detail {

namespace {

// The storage of the console, made at its first use: Reset() replaces the console in place, so
// that a fresh one takes the storage of the one before it rather than being built beside it. When
// the storage ends with the process, it takes the cached address away before the console goes.
struct Slot {
  std::optional<State> state;
  ~Slot() {
    gCurrentState = nullptr;
    state.reset();
  }
};

Slot& StateSlot() {
  static Slot slot;
  return slot;
}

}  // namespace

State& MakeState() {
  std::optional<State>& slot = StateSlot().state;
  if (!slot) slot.emplace();
  gCurrentState = &*slot;
  return *slot;
}

void NotifyChanged() {
  State& s = GetState();
  if (s.backend) s.backend->Changed(s.screen);
}

void WriteScreen(WriteMode mode, std::string_view bytes) {
  State& s = GetState();
  for (int bells = s.screen.Write(mode, bytes); bells > 0; --bells) s.backend->Bell();
  NotifyChanged();
}

namespace {

// Gives the screen the terminal's size, within 80x25 and the largest screen.
void TakeTerminalSize() {
  State& s = GetState();
  const ScreenSize terminal = s.backend->TerminalSize();
  s.screen.Resize(std::max(terminal.width, kColumns), std::max(terminal.height, kRows));
}

}  // namespace

Key NextKeyOrBreak() {
  State& s = GetState();
  Key key;
  if (s.pendingKeys.empty()) {
    key = s.backend->NextKey(s.screen);
  } else {
    key = s.pendingKeys.front();
    s.pendingKeys.pop_front();
  }
  if (key.kind == KeyKind::kkBreak) EndProgram(kBreakExitCode);
  if (key.kind == KeyKind::kkResize && s.followsSize) {
    TakeTerminalSize();
    NotifyChanged();
  }
  return key;
}

void EndIfSignalled() {
  State& s = GetState();
  if (s.backend) s.backend->EndIfSignalled();
}

namespace {

// Replaces the console with a fresh one on `backend`.
void Reset(CodePage page, std::unique_ptr<Backend> backend, std::vector<std::string> args) {
  std::optional<State>& slot = StateSlot().state;
  if (slot)
    slot->backend.reset();  // the old backend restores its terminal before the new one starts
  gCurrentState = nullptr;
  slot.reset();
  State& s = slot.emplace();
  gCurrentState = &s;
  s.page = page;
  s.args = std::move(args);
  s.startupAttr = static_cast<std::uint8_t>(s.screen.AttrAt(1, 1) & ~kBlink);
  s.screen.SetAttr(s.startupAttr);
  s.backend = std::move(backend);
  NotifyChanged();
}

std::string BaseName(const char* path) {
  std::string name = path ? path : "";
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Ends the process before anything of the terminal changed: one line on standard error saying
// what the terminal lacks and how to run headless.
[[noreturn]] void RefuseTerminal(const std::string& programName, const std::string& term) {
  const std::string line =
      programName + ": " +
      FillMessage(MessageText("the terminal (TERM={1}) cannot show the screen: a terminal with "
                              "cursor addressing of at least 80x24 is needed; give the keys on "
                              "standard input to run headless"),
                  {term}) +
      "\n";
  (void)WriteAll(STDERR_FILENO, line);
  std::exit(kUnsuitableTerminalExitCode);
}

}  // namespace
}  // namespace detail

using detail::GetState;
using detail::State;

void Start(CodePage page, int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  if (args.empty()) args.emplace_back();
  const std::string programName = detail::BaseName(argc > 0 ? argv[0] : nullptr);
  IgnoreWriteSignals();  // the terminal session installs its handlers itself
  std::unique_ptr<Backend> backend;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    if (const std::optional<std::string> term = UnsuitableTerminal()) {
      detail::RefuseTerminal(programName, *term);
    }
    backend = MakeTerminalBackend(page);
    if (!backend) {
      const char* term = std::getenv("TERM");
      detail::RefuseTerminal(programName, term != nullptr ? term : "");
    }
  } else {
    DeferEndHandlers();  // until a file is opened for writing (signals.h)
    backend = MakeHeadlessBackend(page);
  }
  detail::Reset(page, std::move(backend), std::move(args));
  GetState().programName = programName;
}

bool ColoursShown() {
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && noColour[0] != '\0') return false;
  const State& s = GetState();
  return !s.backend || s.backend->ShowsColours();
}

void StartInProcess(CodePage page, std::string_view keys, std::vector<std::string> args) {
  args.insert(args.begin(), std::string());
  detail::Reset(page, MakeInProcessBackend(page, std::string(keys)), std::move(args));
  GetState().programName = "program";
}

std::span<const std::uint8_t> Cells() {
  return GetState().screen.Cells();
}

void SetInProcessTerminalSize(int columns, int rows) {
  State& s = GetState();
  if (s.backend) s.backend->ChangeTerminalSize({columns, rows});
}

std::string RowText(int row) {
  std::string text;
  const Screen& screen = GetState().screen;
  if (row < 1 || row > screen.height()) return text;
  for (int column = 1; column <= screen.width(); ++column) {
    text += static_cast<char>(GetState().screen.CharAt(column, row));
  }
  return text;
}

const std::string& DumpLog() {
  State& s = GetState();
  if (!s.backend) {
    static const std::string kEmpty;
    return kEmpty;
  }
  return s.backend->DumpLog();
}

int BellsRung() {
  const State& s = GetState();
  return s.backend ? s.backend->BellsRung() : 0;
}

void FollowTerminalSize() {
  State& s = GetState();
  s.followsSize = true;
  s.backend->ReportSizeChanges();
  detail::TakeTerminalSize();
  detail::NotifyChanged();
}

int ScreenColumns() {
  return GetState().screen.width();
}

int ScreenRows() {
  return GetState().screen.height();
}

void SetWindow(int left, int top, int right, int bottom) {
  GetState().screen.SetWindow(left, top, right, bottom);
  detail::NotifyChanged();
}

void ClearWindow() {
  GetState().screen.ClearWindow();
  detail::NotifyChanged();
}

void MoveCursor(int column, int row) {
  Screen& screen = GetState().screen;
  const WindowRect& w = screen.window();
  if (column < 1 || row < 1 || column > w.right - w.left + 1 || row > w.bottom - w.top + 1) return;
  screen.SetCursor(w.left + column - 1, w.top + row - 1);
  detail::NotifyChanged();
}

int CursorColumn() {
  const Screen& screen = GetState().screen;
  return screen.column() - screen.window().left + 1;
}

int CursorRow() {
  const Screen& screen = GetState().screen;
  return screen.row() - screen.window().top + 1;
}

void SetForeground(std::uint8_t colour) {
  Screen& screen = GetState().screen;
  screen.SetAttr(static_cast<std::uint8_t>((screen.attr() & 0x70) | (colour & 0x8F)));
}

void SetBackground(std::uint8_t colour) {
  Screen& screen = GetState().screen;
  screen.SetAttr(static_cast<std::uint8_t>((screen.attr() & 0x8F) | ((colour & 0x07) << 4)));
}

void SetHighIntensity() {
  Screen& screen = GetState().screen;
  screen.SetAttr(static_cast<std::uint8_t>(screen.attr() | kHighIntensity));
}

void RestoreStartupAttribute() {
  GetState().screen.SetAttr(GetState().startupAttr);
}
std::uint8_t Attribute() {
  return GetState().screen.attr();
}
void SetAttribute(std::uint8_t attribute) {
  GetState().screen.SetAttr(attribute);
}
std::uint8_t StartupAttribute() {
  return GetState().startupAttr;
}

void WriteLayer(std::string_view bytes) {
  detail::WriteScreen(WriteMode::wmWindow, bytes);
}

std::uint8_t ReadKeyCode() {
  State& s = GetState();
  if (s.pendingScan) return *std::exchange(s.pendingScan, std::nullopt);
  s.backend->ReadKeyStarts(s.screen);
  for (;;) {
    const Key key = detail::NextKeyOrBreak();
    switch (key.kind) {
      case KeyKind::kkExtended:
        s.pendingScan = key.code;
        return 0;
      case KeyKind::kkRefused:  // a key all the same: a wait for any key takes it
        return kKeyNotInPage;
      case KeyKind::kkCharacter:
        return key.code;
      case KeyKind::kkResize:
        if (!s.followsSize) break;
        s.pendingScan = scan::kScreenResized;
        return 0;
      default:  // a paste's bounds: its keys count as typed
        break;
    }
  }
}

void Pause(int milliseconds) {
  State& s = GetState();
  if (milliseconds > 0) s.backend->Pause(s.screen, milliseconds);
}

int ArgumentCount() {
  return static_cast<int>(GetState().args.size()) - 1;
}

std::string Argument(int index) {
  const auto& args = GetState().args;
  if (index < 0 || index >= static_cast<int>(args.size())) return {};
  return args[static_cast<std::size_t>(index)];
}

Channel& Input() {
  return GetState().input;
}

Channel& Output() {
  return GetState().output;
}

ScreenMemory SaveScreen() {
  return GetState().screen.Memory();
}

void RestoreScreen(const ScreenMemory& memory) {
  GetState().screen.SetCells(memory);
  detail::NotifyChanged();
}

void RestoreScreen(const ScreenImage& image) {
  GetState().screen.SetCells(image);
  detail::NotifyChanged();
}

}  // namespace con
