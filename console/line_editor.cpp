// The line editor: reads keys into a line, echoing each accepted character, until Enter.
#include "console/state.h"

namespace con::detail {
namespace {

void Echo(WriteMode mode, std::string_view bytes) {
  (void)GetState().screen.Write(mode, bytes);  // never a bell: control characters are refused
}

}  // namespace

std::string EditLine(WriteMode mode, std::size_t max) {
  Screen& screen = GetState().screen;
  std::string line;
  for (;;) {
    NotifyChanged();
    const Key key = NextKeyOrBreak();
    if (key.kind == KeyKind::kkExtended) continue;  // function and cursor keys do not edit
    switch (key.code) {
      case kKeyEnter:
        Echo(mode, "\r\n");
        NotifyChanged();
        return line;
      case kKeyBackspace:
        if (!line.empty()) {
          line.pop_back();
          screen.EraseBack(mode);
        }
        break;
      case kKeyEscape:
        for (; !line.empty(); line.pop_back()) screen.EraseBack(mode);
        break;
      default:
        if (key.code >= 32 && line.size() < max) {
          line += static_cast<char>(key.code);
          Echo(mode, std::string_view(line).substr(line.size() - 1));
        }
        break;
    }
  }
}

}  // namespace con::detail
