// Escaping, measuring and fitting the texts of an export.
#include "exprplot/plot_text.h"

#include <vector>

#include "console/codepage.h"
#include "system/messages.h"

namespace plot {

namespace {

constexpr char kPlotEscape = '#';
// PLplot's core copies an SVG text's code points into a buffer of this many entries.
constexpr std::size_t kSvgCodePointLimit = 1024;
// The cairo driver appends a character only while its markup is shorter than this.
constexpr std::size_t kCairoMarkupRoom = 4950;
// The cairo driver's span in front of every text: `<span font_desc="sans" size="N"
// style="normal" weight="normal">`, N the font size with up to 6 digits at the largest page.
constexpr std::size_t kCairoMarkupPrefix = 68;
// Markup bytes of "<", ">" and "&" ("&#60;" and the like).
constexpr std::size_t kCairoMarkupEntity = 5;
constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr std::string_view kEllipsis = "…";

bool IsControl(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

// The room one character of the (not yet escaped) text takes in `output`'s driver.
std::size_t MeasureCharacter(OutputKind output, char32_t code, std::size_t bytes) {
  if (output == OutputKind::okSvg) return code == static_cast<char32_t>(kPlotEscape) ? 2 : 1;
  if (code == '<' || code == '>' || code == '&') return kCairoMarkupEntity;
  return bytes;
}

// One character of a text being fitted: its UTF-8 bytes (U+FFFD for a byte that is not UTF-8
// or a control character) and the room it takes.
struct FittedCharacter {
  std::string bytes;
  std::size_t room;
};

// The characters of `text` as `output` measures them; `total` gets their room.
std::vector<FittedCharacter> SplitForFitting(OutputKind output, std::string_view text,
                                             std::size_t& total) {
  std::vector<FittedCharacter> characters;
  total = 0;
  for (std::size_t at = 0; at < text.size();) {
    const con::Utf8Decoded decoded = con::DecodeUtf8(text.substr(at));
    char32_t code = decoded.character;
    std::string bytes;
    if (decoded.fault != con::Utf8Fault::ufNone || IsControl(code)) {
      code = kReplacementCharacter;
      con::AppendUtf8(bytes, code);
    } else {
      bytes = text.substr(at, decoded.length);
    }
    const std::size_t room = MeasureCharacter(output, code, bytes.size());
    characters.push_back({bytes, room});
    total += room;
    at += decoded.length;
  }
  return characters;
}

// The ellipsis is one code point for SVG, its three bytes in markup.
std::size_t EllipsisRoom(OutputKind output) {
  return output == OutputKind::okSvg ? 1 : kEllipsis.size();
}

}  // namespace

std::string TitleFault(std::string_view title) {
  for (std::size_t at = 0; at < title.size();) {
    const con::Utf8Decoded decoded = con::DecodeUtf8(title.substr(at));
    if (decoded.fault != con::Utf8Fault::ufNone)
      return con::DescribeUtf8Fault("--title", {decoded.fault, at});
    if (IsControl(decoded.character)) return con::MessageText("--title has a control character");
    at += decoded.length;
  }
  return "";
}

std::string EscapePlotText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    escaped += c;
    if (c == kPlotEscape) escaped += kPlotEscape;
  }
  return escaped;
}

std::size_t MeasurePlotText(OutputKind output, std::string_view text) {
  std::size_t room = 0;
  for (std::size_t at = 0; at < text.size();) {
    const con::Utf8Decoded decoded = con::DecodeUtf8(text.substr(at));
    room += MeasureCharacter(output, decoded.character, decoded.length);
    at += decoded.length;
  }
  return room;
}

std::size_t PlotTextLimit(OutputKind output) {
  return output == OutputKind::okSvg ? kSvgCodePointLimit : kCairoMarkupRoom - kCairoMarkupPrefix;
}

std::string_view PlotTextUnit(OutputKind output) {
  return output == OutputKind::okSvg ? con::MessageText("characters (each # counts twice)")
                                     : con::MessageText("bytes of UTF-8 (each of < > & counts 5)");
}

std::string FitDefaultTitle(OutputKind output, std::string_view text) {
  std::size_t total = 0;
  const std::vector<FittedCharacter> characters = SplitForFitting(output, text, total);
  const std::size_t limit = PlotTextLimit(output);
  std::size_t first = 0;
  if (total > limit) {
    // The ellipsis is one code point, its three bytes in markup; the end is kept up to the rest.
    total += EllipsisRoom(output);
    while (total > limit) total -= characters[first++].room;
  }
  std::string fitted = first > 0 ? std::string(kEllipsis) : std::string();
  for (std::size_t k = first; k < characters.size(); ++k) fitted += characters[k].bytes;
  return fitted;
}

std::string FitExpressionsTitle(OutputKind output, std::string_view text) {
  std::size_t total = 0;
  const std::vector<FittedCharacter> characters = SplitForFitting(output, text, total);
  const std::size_t limit = PlotTextLimit(output);
  std::size_t end = characters.size();
  if (total > limit) {
    total += EllipsisRoom(output);
    while (total > limit) total -= characters[--end].room;
  }
  std::string fitted;
  for (std::size_t k = 0; k < end; ++k) fitted += characters[k].bytes;
  if (end < characters.size()) fitted += kEllipsis;
  return fitted;
}

}  // namespace plot
