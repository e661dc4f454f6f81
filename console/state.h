// The one console of the process: its screen model, backend, pending key code, arguments and the
// end-sequence state. Internal to the layer.
#pragma once

#include <cstdint>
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
  std::uint8_t startupAttr = kNormalAttribute;
  std::optional<std::uint8_t> pendingScan;  // second code of an extended key
  std::string programName;                  // for the run-time error line
  std::vector<std::string> args;            // args[0] is the program itself
  EndHandler endHandler = nullptr;
  int exitCode = 0;
  bool runTimeError = false;
  std::uint64_t generation = 0;  // changes with every start, so channels know to start afresh
};

State& GetState();

// Tells the backend that the screen model changed.
void NotifyChanged();
// The next key from the backend; a keyboard break ends the program (exit code 255).
Key NextKeyOrBreak();

// Console-device output: over the whole screen, keeping each cell's attribute.
void WriteDevice(std::string_view bytes);

// The line editor. Echoes through the layer (window, current attribute) or as the console device,
// keeps at most `max` characters, refuses control characters; Backspace removes one character,
// Esc the whole line, Enter ends it and moves the cursor to the start of the next line.
enum class EchoMode : std::uint8_t { emLayer, emDevice };
std::string EditLine(EchoMode mode, std::size_t max);

// The default line length of the console device's line input.
constexpr std::size_t kDeviceLineMax = 255;

}  // namespace con::detail
