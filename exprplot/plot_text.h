// The texts an export hands to PLplot (title, axis and colour-bar labels): escaped so that they
// are drawn as they are, and measured as each output's driver takes them.
//
// PLplot's escape character is '#'; a text is handed over with every '#' doubled. The drivers
// differ in what they take:
// - svg: PLplot's core turns the text as handed over (each '#' of "##" counted) into code points
//   in a buffer of 1024 entries with no bound of its own, so at most 1024 code points;
// - pngcairo, pdfcairo: the text (each "##" one '#' again) becomes Pango markup, "<", ">" and "&"
//   five bytes each, every other character its UTF-8 bytes, after a font prefix of up to 68
//   bytes; the driver drops what goes beyond 4950 bytes, so at most 4882 bytes of markup.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "exprplot/command_line.h"

namespace plot {

// Why `title` cannot be a title, one line without the program's name: invalid UTF-8 (the words
// of con::DescribeUtf8Fault) or a control character (C0, DEL or C1); empty when it can.
[[nodiscard]] std::string TitleFault(std::string_view title);

// The text with PLplot's escape character doubled, so that it is drawn as it is.
std::string EscapePlotText(std::string_view text);

// How much of its driver's room the UTF-8 `text` (not yet escaped) takes in the export `output`
// (okSvg, okPng or okPdf): code points of the escaped text for SVG, markup bytes for PNG and PDF.
std::size_t MeasurePlotText(OutputKind output, std::string_view text);
// The most that MeasurePlotText may give for `output`.
std::size_t PlotTextLimit(OutputKind output);
// What MeasurePlotText counts, for a message: "characters ..." or "bytes ...".
std::string_view PlotTextUnit(OutputKind output);

// A text of any bytes as a title that fits `output`: bytes that are not UTF-8 and control
// characters each become U+FFFD; a text longer than the driver takes keeps its end behind an
// ellipsis ("…"), as much of it as fits (a path keeps its file's name).
std::string FitDefaultTitle(OutputKind output, std::string_view text);
// The same for the expressions of a computed plot: their start is kept, the ellipsis at the end.
std::string FitExpressionsTitle(OutputKind output, std::string_view text);

}  // namespace plot
