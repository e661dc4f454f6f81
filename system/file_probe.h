// Probing and opening files without waiting. Opening a FIFO waits, by default, until a process
// opens its other end, and some devices wait too; the programs open every file through here, so a
// FIFO that nobody serves is a file that cannot be opened instead of a hang no key gets through.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace con {

enum class Presence : std::uint8_t {
  psMissing,  // nothing has that name
  psOpens,    // it exists and opens for reading (a FIFO opens whether anybody writes to it or not)
  psRefused,  // it exists but does not open for reading (permissions, a directory, ...)
};

// The existence probe: opens `path` for reading with O_NONBLOCK and closes it at once, reading
// nothing; when it does not open, asks the system whether the name exists at all.
[[nodiscard]] Presence ProbeFile(const std::string& path);

// open(2) of `path` with `flags` (O_CLOEXEC is added) and `mode` that does not wait for the other
// end of a FIFO, with the descriptor blocking again afterwards. A FIFO opened for writing with no
// process reading it fails with ENXIO. -1 with errno on failure.
[[nodiscard]] int OpenWithoutWaiting(const std::string& path, int flags, mode_t mode = 0666);

// OpenWithoutWaiting for reading (O_RDONLY). A FIFO that no process holds open for writing and
// that has nothing left to read fails with ENXIO; finding that out may read the FIFO's first
// bytes, which go to `readAhead` (the caller reads them before the descriptor's).
[[nodiscard]] int OpenForReadingWithoutWaiting(const std::string& path, std::string& readAhead);

}  // namespace con
