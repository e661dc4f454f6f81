// The two backends without a terminal: headless (keys from standard input, dumps to standard
// output) and in-process (keys from a script, dumps kept in memory for the test to read). They
// share the decoding of the key bytes and the dump rules: a dump each time ReadKeyCode starts
// waiting, and one at the end when the screen differs from the last dump (or from a blank screen
// when there was none). Headless keeps nothing but the last dump, so its memory stays the same
// however long it runs.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/backend.h"
#include "console/codepage.h"
#include "console/console.h"
#include "system/messages.h"
#include "system/safe_write.h"
#include "system/signals.h"

namespace con {
namespace {

// Whether every cell of the screen shows as a blank, so that its dump is BlankDump().
bool IsBlankScreen(CodePage page, const Screen& screen);

class ScriptedBackend : public Backend {
 public:
  // `keys` are the key bytes when they are given at once (in-process); otherwise (headless) they
  // are read from standard input as they are needed, and the dumps go to standard output.
  ScriptedBackend(CodePage page, std::optional<std::string_view> keys)
      : page_(page), decoder_(page, KeySyntax::ksScript), toStdout_(!keys) {
    if (keys) {
      decoder_.Feed(*keys);
      decoder_.EndOfInput();
    }
  }

  Key NextKey(const Screen&) override {
    if (reportsSizes_ && sizeChanged_) {
      sizeChanged_ = false;
      return {KeyKind::kkResize};
    }
    for (;;) {
      if (toStdout_) EndIfSignalArrived(true);
      if (std::optional<Key> key = decoder_.Next()) return *key;
      ReadStandardInput();
    }
  }

  void EndIfSignalled() override {
    if (toStdout_) EndIfSignalArrived(false);
  }

  void ReadKeyStarts(const Screen& screen) override { WriteDump(FormatDump(page_, screen)); }

  void Finish(const Screen& screen) override {
    if (!dumped_ && IsBlankScreen(page_, screen)) return;  // its dump is the blank one
    std::string dump = FormatDump(page_, screen);
    if (dump != (dumped_ ? lastDump_ : BlankDump(screen.height()))) WriteDump(std::move(dump));
  }

  ScreenSize TerminalSize() const override { return terminalSize_; }
  void ReportSizeChanges() override {
    reportsSizes_ = true;
    sizeChanged_ = false;
  }
  void ChangeTerminalSize(ScreenSize size) override {
    if (toStdout_ || size == terminalSize_) return;
    terminalSize_ = size;
    sizeChanged_ = true;
  }

  const std::string& DumpLog() const override { return log_; }
  void Bell() override { ++bells_; }
  int BellsRung() const override { return bells_; }

 private:
  // Feeds the decoder the next block of standard input, or the end of the input. Returns without
  // either when a signal woke the wait; a failed read is a run-time error (exit 2, its line on
  // standard error), not the end of the input, which would end the program as a keyboard break.
  void ReadStandardInput() {
    const int wake = WakeDescriptor();
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake, POLLIN, 0}};
    if (poll(fds, wake >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) return;
    } else if (fds[1].revents & POLLIN) {
      DrainWakes();
      if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) return;
    }
    char buffer[4096];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n < 0) {
      const int error = errno;
      RunTimeError(MessageText("reading standard input"), SystemErrorText(error));
    }
    if (n == 0) {
      decoder_.EndOfInput();
      return;
    }
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  }

  // The dump of a blank screen, the same in every code page: the rows all empty.
  static std::string BlankDump(int rows) {
    return std::string(static_cast<std::size_t>(rows), '\n') + "\f\n";
  }

  void WriteDump(std::string dump) {
    if (toStdout_) {
      WriteStandardOutput(dump);
    } else {
      log_ += dump;
    }
    lastDump_ = std::move(dump);
    dumped_ = true;
  }

  // A failure means nobody reads the dumps any more (a closed pipe, SIGPIPE being ignored): the
  // program goes on. A signal ends a write that the reader holds up, so that the end sequence runs.
  static void WriteStandardOutput(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR && PendingEndSignal() == 0) continue;
        return;
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  CodePage page_;
  KeyDecoder decoder_;
  bool toStdout_;
  std::string lastDump_;
  bool dumped_ = false;
  std::string log_;
  int bells_ = 0;
  ScreenSize terminalSize_;  // headless: 80x25 always
  bool reportsSizes_ = false;
  bool sizeChanged_ = false;
};

}  // namespace

const std::string& Backend::DumpLog() const {
  static const std::string kEmpty;
  return kEmpty;
}

namespace {

// The UTF-8 form of every byte of a code page, made at compile time: a dump looks each cell up.
struct Glyphs {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<std::uint8_t, 256> length{};
  std::array<bool, 256> blank{};  // shows as U+0020, which a dump trims at the end of a row

  explicit constexpr Glyphs(CodePage page) {
    for (std::size_t byte = 0; byte < 256; ++byte) {
      const char32_t character = ToUnicode(page, static_cast<std::uint8_t>(byte));
      const Utf8Encoded utf8 = EncodeUtf8(character);
      bytes[byte] = utf8.bytes;
      length[byte] = static_cast<std::uint8_t>(utf8.length);
      blank[byte] = character == U' ';
    }
  }
};

constexpr Glyphs kCp437Glyphs(CodePage::cp437);
constexpr Glyphs kCp852Glyphs(CodePage::cp852);

// Whether a code page shows the printable ASCII bytes 0x20..0x7E as themselves, one byte each, so
// that a dump may copy a run of them as it stands.
constexpr bool ShowsAsciiAsItIs(const Glyphs& glyphs) {
  for (std::size_t byte = 0x20; byte <= 0x7E; ++byte) {
    if (glyphs.length[byte] != 1 || glyphs.bytes[byte][0] != static_cast<char>(byte)) return false;
  }
  return true;
}
static_assert(ShowsAsciiAsItIs(kCp437Glyphs) && ShowsAsciiAsItIs(kCp852Glyphs));

#if defined(__SSE2__)
// The characters of eight cells from `cells` on, in the low eight bytes.
__m128i CharactersOfEightCells(const std::uint8_t* cells) {
  const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
  return _mm_packus_epi16(_mm_and_si128(pairs, _mm_set1_epi16(0x00FF)), _mm_setzero_si128());
}
#endif

// How many cells of a row of `width` a dump shows: up to the last one that does not show as a
// blank. Eight blanks (0x20) at a time are passed over at once, where the processor has SSE2.
int ShownLength(const Glyphs& glyphs, const std::uint8_t* line, int width) {
  int last = width;
#if defined(__SSE2__)
  while (last >= 8) {
    const __m128i blanks =
        _mm_cmpeq_epi8(CharactersOfEightCells(line + 2 * (last - 8)), _mm_set1_epi8(0x20));
    if ((_mm_movemask_epi8(blanks) & 0xFF) != 0xFF) break;
    last -= 8;
  }
#endif
  while (last > 0 && glyphs.blank[line[2 * (last - 1)]]) --last;
  return last;
}

// Writes the glyph of `byte` at `out`, its four bytes copied whole; returns the end of its length.
char* PutGlyph(const Glyphs& glyphs, std::uint8_t byte, char* out) {
  std::memcpy(out, glyphs.bytes[byte].data(), 4);
  return out + glyphs.length[byte];
}

// Writes the glyphs of the first `count` cells of `line` at `out`; returns the end. Eight cells
// whose characters are all printable ASCII are copied at once, where the processor has SSE2.
char* PutRowGlyphs(const Glyphs& glyphs, const std::uint8_t* line, int count, char* out) {
  int column = 0;
#if defined(__SSE2__)
  for (; column + 8 <= count; column += 8) {
    const __m128i characters = CharactersOfEightCells(line + 2 * column);
    // Signed: the bytes from 0x80 on are below 0x20 too.
    const __m128i outside = _mm_or_si128(_mm_cmplt_epi8(characters, _mm_set1_epi8(0x20)),
                                         _mm_cmpgt_epi8(characters, _mm_set1_epi8(0x7E)));
    if ((_mm_movemask_epi8(outside) & 0xFF) == 0) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), characters);
      out += 8;
      continue;
    }
    for (int cell = column; cell < column + 8; ++cell) out = PutGlyph(glyphs, line[2 * cell], out);
  }
#endif
  for (; column < count; ++column) out = PutGlyph(glyphs, line[2 * column], out);
  return out;
}

const Glyphs& GlyphsOf(CodePage page) {
  return page == CodePage::cp852 ? kCp852Glyphs : kCp437Glyphs;
}

bool IsBlankScreen(CodePage page, const Screen& screen) {
  const Glyphs& glyphs = GlyphsOf(page);
  const std::span<const std::uint8_t> cells = screen.Cells();
  for (std::size_t cell = 0; cell < cells.size(); cell += 2) {
    if (!glyphs.blank[cells[cell]]) return false;
  }
  return true;
}

}  // namespace

std::string FormatDump(CodePage page, const Screen& screen) {
  const Glyphs& glyphs = GlyphsOf(page);
  const std::span<const std::uint8_t> cells = screen.Cells();
  const auto width = static_cast<std::size_t>(screen.width());
  // Room for the longest dump is reserved, not filled; each row is written in place on the stack
  // and appended whole.
  std::string out;
  out.reserve(static_cast<std::size_t>(screen.height()) * (4 * width + 1) + 2);
  char row[4 * kMostColumns + 1];
  for (int r = 0; r < screen.height(); ++r) {
    const std::uint8_t* const line = cells.data() + 2 * static_cast<std::size_t>(r) * width;
    char* end = PutRowGlyphs(glyphs, line, ShownLength(glyphs, line, screen.width()), row);
    *end++ = '\n';
    out.append(row, static_cast<std::size_t>(end - row));
  }
  out.append("\f\n");
  return out;
}

std::unique_ptr<Backend> MakeInProcessBackend(CodePage page, std::string keys) {
  return std::make_unique<ScriptedBackend>(page, std::string_view(keys));
}

std::unique_ptr<Backend> MakeHeadlessBackend(CodePage page) {
  return std::make_unique<ScriptedBackend>(page, std::nullopt);
}

}  // namespace con
