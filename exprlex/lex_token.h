// The token record of the token files "lexKif.txt" and "pfKif.txt": a kind and up to nine
// characters of text, written as one line "<code> <text>" with CR LF, and read back by ReadFrom.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace exprlex {

class OutputFile;

enum class LexKind : std::uint8_t { lxNumber, lxVariable, lxOperation, lxEnd };

// Indexed by LexKind: the names of the screen listing and the codes of the token files.
inline constexpr std::array<std::string_view, 4> LexKindName{"Szam", "Valt", "Muv", "Vege"};
inline constexpr std::array<std::uint8_t, 4> LexKindCode{0, 1, 2, 3};
static_assert(LexKindName.size() == static_cast<std::size_t>(LexKind::lxEnd) + 1);

// The longest Text of a token.
constexpr std::size_t kLexTextMax = 9;

struct LexToken {
  LexKind Kind = LexKind::lxEnd;
  std::string Text;
};

// A token of `kind` whose Text is the first kLexTextMax characters of `text`.
LexToken MakeLexToken(LexKind kind, std::string_view text);

// The token's line without its line end: the code digit, a blank, the Text.
std::string FormatLexTokenLine(const LexToken& token);

// Writes the token's line and CR LF to `file`; a failed write is a run-time error (exit code 2).
void WriteLexToken(OutputFile& file, const LexToken& token);

// The kind a token file's code gives, the code read byte by byte, of any length: a run of decimal
// digits whose value is 0..3 gives that kind, anything else (a sign, a point, a letter, a larger
// number) lxEnd.
class CodeReading {
 public:
  void Add(char byte) {
    empty_ = false;
    if (byte < '0' || byte > '9') {
      whole_ = false;
    } else if (value_ <= kLargestCode) {
      value_ = value_ * 10 + static_cast<unsigned>(byte - '0');
    }
  }
  LexKind Kind() const {
    return !empty_ && whole_ && value_ <= kLargestCode ? static_cast<LexKind>(value_)
                                                       : LexKind::lxEnd;
  }

 private:
  static constexpr unsigned kLargestCode = 3;
  bool empty_ = true;
  bool whole_ = true;
  unsigned value_ = 0;  // stops growing once past kLargestCode
};

// The end of a token file: no byte left, or the byte 26.
constexpr int kEndOfFileByte = 26;

// Bytes read from memory, with the reading interface of con::TextFile (PeekByte, GetByte: the
// next byte, or -1 at the end), for the tests, the fuzzers and the benchmarks.
struct MemorySource {
  std::string_view bytes;
  std::size_t position = 0;

  int PeekByte() const {
    return position < bytes.size() ? static_cast<unsigned char>(bytes[position]) : -1;
  }
  int GetByte() {
    const int byte = PeekByte();
    if (byte >= 0) ++position;
    return byte;
  }
};

// A file's bytes (con::TextFile: BufferedBytes, Take) with the reading interface of MemorySource,
// taken from the file's read buffer a buffer at a time: a long token file is read through one, so
// that a byte costs a compare and an index rather than two calls. The file is told what was taken
// at each refill and at the end, so nothing may read it in between.
template <typename File>
class BufferedSource {
 public:
  explicit BufferedSource(File& file) : file_(file) {}
  ~BufferedSource() { file_.Take(position_); }
  BufferedSource(const BufferedSource&) = delete;
  BufferedSource& operator=(const BufferedSource&) = delete;

  int PeekByte() {
    if (position_ == bytes_.size() && !Refill()) return -1;
    return static_cast<unsigned char>(bytes_[position_]);
  }
  int GetByte() {
    const int byte = PeekByte();
    if (byte >= 0) ++position_;
    return byte;
  }

 private:
  bool Refill() {
    file_.Take(position_);
    position_ = 0;
    bytes_ = file_.BufferedBytes();
    return !bytes_.empty();
  }

  File& file_;
  std::string_view bytes_;
  std::size_t position_ = 0;
};

// Reads one line of a token file from `source` (con::TextFile or MemorySource) into `token`:
// skips bytes up to 32 (blanks, line ends, empty lines) and takes the following run of bytes above
// 32 as the code; the rest of the line, with one leading blank dropped and cut to kLexTextMax
// characters, is the Text; the line end (CR, LF or CR LF) is consumed. At the end of the file
// (or at a byte 26, which is left unread) the token is kind lxNumber with an empty Text.
template <typename Source>
void ReadFrom(Source& source, LexToken& token) {
  token.Text.clear();
  int byte = source.PeekByte();
  while (byte >= 0 && byte <= ' ' && byte != kEndOfFileByte) {
    source.GetByte();
    byte = source.PeekByte();
  }
  if (byte < 0 || byte == kEndOfFileByte) {
    token.Kind = LexKind::lxNumber;
    return;
  }

  CodeReading code;
  while (byte > ' ') {
    source.GetByte();
    code.Add(static_cast<char>(byte));
    byte = source.PeekByte();
  }

  if (byte == ' ') {
    source.GetByte();
    byte = source.PeekByte();
  }
  while (byte >= 0 && byte != '\r' && byte != '\n' && byte != kEndOfFileByte) {
    source.GetByte();
    if (token.Text.size() < kLexTextMax) token.Text += static_cast<char>(byte);
    byte = source.PeekByte();
  }
  if (byte == '\r') {
    source.GetByte();
    byte = source.PeekByte();
  }
  if (byte == '\n') source.GetByte();

  token.Kind = code.Kind();
}

}  // namespace exprlex
