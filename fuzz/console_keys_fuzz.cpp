// Random key bytes through the key decoder, the line editor (layer and console device) and
// ReadKeyCode of an in-process console, in a small window that scrolls. Every line must respect the
// editor's limits and the cursor must stay on the screen; the sanitizers watch the memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/testing.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckLine(const std::string& line, std::size_t max) {
  Check(line.size() <= max);
  for (char c : line) Check(static_cast<unsigned char>(c) >= 32);
}

// After the layer's line editor the cursor is inside the 11x6 window.
void CheckCursorInWindow() {
  Check(con::CursorColumn() >= 1 && con::CursorColumn() <= 11 && con::CursorRow() >= 1 &&
        con::CursorRow() <= 6);
}

// One line of the console device, read byte by byte up to its line end (CR LF), which is left out.
std::string ReadDeviceLine(con::TextFile& device) {
  std::string line;
  for (int byte = device.GetByte(); byte != '\r'; byte = device.GetByte()) {
    Check(byte >= 0);
    line += static_cast<char>(byte);
  }
  Check(device.GetByte() == '\n');
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto page = (data[0] & 1) ? con::CodePage::cp852 : con::CodePage::cp437;
  con::StartInProcess(page, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  const int code = con::Run([] {
    con::SetWindow(70, 20, 80, 25);
    con::TextFile device("CON");
    Check(device.OpenForReading());
    for (int round = 0;; ++round) {
      switch (round % 3) {
        case 0:
          CheckLine(con::Input().ReadLine(), con::kLineEditorMax);
          CheckCursorInWindow();
          break;
        case 1:
          CheckLine(ReadDeviceLine(device), 255);
          break;
        default:
          if (con::ReadKeyCode() == 0) con::ReadKeyCode();
          break;
      }
    }
  });
  Check(code == con::kBreakExitCode);
  return 0;
}
