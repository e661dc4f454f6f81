// The line editor: reads keys into a line, echoing each accepted character, until Enter.
#include "console/state.h"

namespace con::detail {
namespace {

void Echo(EchoMode mode, std::uint8_t byte) {
  Screen& screen = GetState().screen;
  if (mode == EchoMode::emLayer) {
    screen.PutLayer(byte);
  } else {
    screen.PutDevice(byte);
  }
}

void EraseBack(EchoMode mode) {
  Screen& screen = GetState().screen;
  if (mode == EchoMode::emLayer) {
    screen.EraseBackLayer();
  } else {
    screen.EraseBackDevice();
  }
}

}  // namespace

std::string EditLine(EchoMode mode, std::size_t max) {
  std::string line;
  for (;;) {
    NotifyChanged();
    const Key key = NextKeyOrBreak();
    if (key.kind == KeyKind::kkExtended) continue;  // function and cursor keys do not edit
    switch (key.code) {
      case kKeyEnter:
        Echo(mode, '\r');
        Echo(mode, '\n');
        NotifyChanged();
        return line;
      case kKeyBackspace:
        if (!line.empty()) {
          line.pop_back();
          EraseBack(mode);
        }
        break;
      case kKeyEscape:
        for (; !line.empty(); line.pop_back()) EraseBack(mode);
        break;
      default:
        if (key.code >= 32 && line.size() < max) {
          line += static_cast<char>(key.code);
          Echo(mode, key.code);
        }
        break;
    }
  }
}

}  // namespace con::detail
