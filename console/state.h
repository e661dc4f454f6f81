// The one console of the process: its screen model, backend, standard channels, pending key
// code, arguments and the end-sequence state. Internal to the layer.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/screen.h"

namespace con::detail {

struct State {
  CodePage page = CodePage::cp437;
  Screen screen;
  std::unique_ptr<Backend> backend;
  Channel input{Channel::Direction::drInput};
  Channel output{Channel::Direction::drOutput};
  std::uint8_t startupAttr = kNormalAttribute;
  std::optional<std::uint8_t> pendingScan;  // second code of an extended key
  std::deque<Key> pendingKeys;              // keys read ahead (a paste's rest), taken first
  // By LineHistory. Vectors take no memory before their first line, which a deque's start does;
  // a full history moves its kLineHistoryMax lines by one to drop its oldest.
  std::array<std::vector<std::string>, kLineHistoryKinds> histories;
  std::string programName;        // for the run-time error line
  std::vector<std::string> args;  // args[0] is the program itself
  bool followsSize = false;       // the program asked for the terminal's size (FollowTerminalSize)
  EndHandler endHandler = nullptr;
  int exitCode = 0;
  bool runTimeError = false;
};

// The console once it is made (null before, and while Reset() replaces it): a plain pointer, so
// that finding the console costs one load and nothing is destroyed at the end for it.
constinit inline State* gCurrentState = nullptr;
// Makes the console on its first use.
State& MakeState();
// The console, made at its first use.
inline State& GetState() {
  State* const state = gCurrentState;
  return state ? *state : MakeState();
}

// Tells the backend that the screen model changed. Never ends the program.
void NotifyChanged();
// Writes `bytes` into the screen model in `mode`, rings its bells and tells the backend: the one
// write path of the layer, the console device and the line editor.
void WriteScreen(WriteMode mode, std::string_view bytes);
// The next key: one read ahead, else the backend's; a keyboard break ends the program (exit
// code 255). A kkResize has resized the screen to the terminal's size when it comes (every reader
// but ReadKeyCode passes over it).
Key NextKeyOrBreak();
// Ends the program when a signal asked for its end (see Backend::EndIfSignalled).
void EndIfSignalled();

// The line editor. Echoes in `mode` (the window in the current attribute for the layer, the
// whole screen for the console device), keeps at most `max` characters (one more typed rings the
// bell), refuses control characters; typed characters go in at the cursor, Left, Right, Home and
// End move it, Backspace removes the character before it, Delete the one under it, Esc the whole
// line, Up and Down recall the lines of `history`, a paste is typed unless its first line does
// not fit (then it is refused whole with the bell); Enter ends the line, adds it to the history
// (dropping the oldest line of a full one) and moves the cursor to the start of the next screen
// line.
std::string EditLine(WriteMode mode, std::size_t max, LineHistory history);

// The default line length of the console device's line input.
constexpr std::size_t kDeviceLineMax = 255;

}  // namespace con::detail
