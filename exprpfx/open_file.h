// The dialogue that opens exprpfx's token file for reading.
#pragma once

#include <string>

namespace con {
class TextFile;
}

namespace exprpfx {

// Opens `file` for reading under `name`, after the title "Lengyelforma -- file-megnyitás". While
// it cannot be opened (a FIFO that no process writes to included: it is never waited for), the
// two warning lines and a key wait (Esc ends the program with exit code 1) come before each new
// attempt; the screen is not cleared between attempts.
void OpenFileForReading(const std::string& name, con::TextFile& file);

}  // namespace exprpfx
