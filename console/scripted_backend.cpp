// The two backends without a terminal: headless (keys from standard input, dumps to standard
// output) and in-process (keys from a script, dumps kept in memory). They share the decoding of
// the key bytes and the dump rules: a dump each time ReadKeyCode starts waiting, and one at the end
// when the screen differs from the last dump.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "console/backend.h"
#include "console/codepage.h"

namespace con {
namespace {

class ScriptedBackend : public Backend {
 public:
  // `readByte` gives the key bytes (-1 at their end); `headless` sends dumps to standard output
  // and reports the end of input as a ready key (the break that follows), since a program
  // polling for keys would otherwise wait for ever.
  ScriptedBackend(CodePage page, std::function<int()> readByte, bool headless)
      : page_(page), decoder_(page, std::move(readByte)), toStdout_(headless) {
    // A blank screen dumps the same in every code page.
    static const std::string kBlankDump = FormatDump(CodePage::cp437, Screen());
    lastDump_ = kBlankDump;
  }

  Key NextKey(const Screen&) override {
    if (lookahead_) return *std::exchange(lookahead_, std::nullopt);
    return decoder_.Next();
  }

  bool KeyReady(const Screen&) override {
    if (!lookahead_) lookahead_ = decoder_.Next();
    return toStdout_ || !lookahead_->endOfInput;
  }

  void ReadKeyStarts(const Screen& screen) override { WriteDump(FormatDump(page_, screen)); }

  void Finish(const Screen& screen) override {
    std::string dump = FormatDump(page_, screen);
    if (dump != lastDump_) WriteDump(std::move(dump));
  }

  const std::string& DumpLog() const override { return log_; }

 private:
  void WriteDump(std::string dump) {
    if (toStdout_) {
      std::string_view rest = dump;
      while (!rest.empty()) {
        const ssize_t n = write(STDOUT_FILENO, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a closed pipe: nobody reads the dumps any more
        rest.remove_prefix(static_cast<std::size_t>(n));
      }
    }
    log_ += dump;
    lastDump_ = std::move(dump);
  }

  CodePage page_;
  KeyDecoder decoder_;
  bool toStdout_;
  std::optional<Key> lookahead_;
  std::string lastDump_;
  std::string log_;
};

// Standard input, read in blocks.
class StdinReader {
 public:
  int operator()() {
    if (pos_ == len_) {
      if (atEnd_) return -1;
      ssize_t n;
      do {
        n = read(STDIN_FILENO, buffer_, sizeof buffer_);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) {
        atEnd_ = true;
        return -1;
      }
      pos_ = 0;
      len_ = static_cast<std::size_t>(n);
    }
    return static_cast<unsigned char>(buffer_[pos_++]);
  }

 private:
  char buffer_[4096];
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool atEnd_ = false;
};

}  // namespace

const std::string& Backend::DumpLog() const {
  static const std::string kEmpty;
  return kEmpty;
}

namespace {

// The UTF-8 form of every byte of a code page, made once: a dump looks each cell up.
struct Glyphs {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<std::uint8_t, 256> length{};
  std::array<bool, 256> blank{};  // shows as U+0020, which a dump trims at the end of a row

  explicit Glyphs(CodePage page) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string utf8;
      AppendUtf8(utf8, ToUnicode(page, static_cast<std::uint8_t>(byte)));
      const auto b = static_cast<std::size_t>(byte);
      std::copy(utf8.begin(), utf8.end(), bytes[b].begin());
      length[b] = static_cast<std::uint8_t>(utf8.size());
      blank[b] = utf8 == " ";
    }
  }
};

const Glyphs& GlyphsOf(CodePage page) {
  static const Glyphs kCp437(CodePage::cp437);
  static const Glyphs kCp852(CodePage::cp852);
  return page == CodePage::cp852 ? kCp852 : kCp437;
}

}  // namespace

std::string FormatDump(CodePage page, const Screen& screen) {
  const Glyphs& glyphs = GlyphsOf(page);
  const ScreenMemory& cells = screen.Cells();
  std::string out;
  out.reserve(static_cast<std::size_t>(kRows) * (3 * kColumns + 1) + 2);
  for (int row = 0; row < kRows; ++row) {
    const std::uint8_t* const line = cells.data() + 2 * static_cast<std::size_t>(row) * kColumns;
    int end = kColumns;
    while (end > 0 && glyphs.blank[line[2 * (end - 1)]]) --end;
    for (int column = 0; column < end; ++column) {
      const std::uint8_t byte = line[2 * column];
      out.append(glyphs.bytes[byte].data(), glyphs.length[byte]);
    }
    out += '\n';
  }
  out += "\f\n";
  return out;
}

std::unique_ptr<Backend> MakeInProcessBackend(CodePage page, std::string keys) {
  auto source = [keys = std::move(keys), pos = std::size_t{0}]() mutable {
    return pos < keys.size() ? static_cast<unsigned char>(keys[pos++]) : -1;
  };
  return std::make_unique<ScriptedBackend>(page, std::move(source), false);
}

std::unique_ptr<Backend> MakeHeadlessBackend(CodePage page) {
  auto reader = std::make_shared<StdinReader>();
  return std::make_unique<ScriptedBackend>(
      page, [reader] { return (*reader)(); }, true);
}

}  // namespace con
