// Redirection of a stage program's standard channels. At start-up InitRedirection binds the
// standard input and output channels, by the number of command-line arguments, to the console
// device "CON" or to the files the arguments name, and announces each file in a notice box: a
// white-on-red box at columns 3..75, rows 3..5, drawn over a saved copy of the screen memory that
// is put back when the user presses a key. With one or two arguments it also installs an end
// handler that shows "Futási hiba történt!" when the program ends on a run-time error.
//
// Texts are code page 852 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/page_text.h"

namespace redirio {

// The notice box's window (1-based, inclusive) and colours.
constexpr int kNoticeLeft = 3;
constexpr int kNoticeTop = 3;
constexpr int kNoticeRight = 75;
constexpr int kNoticeBottom = 5;
constexpr unsigned kNoticeBackground = 4;   // red
constexpr unsigned kNoticeForeground = 15;  // white

// Texts are cut to this many bytes.
constexpr std::size_t kMaxText = 255;

// The notices' texts (code page 852), in the screens' language.
using InputFailedNoticeText =
    con::Cp852Text<"Nem tudom az input file-t megnyitni, konzolról olvasok...",
                   "Cannot open the input file, reading the console...">;
using SameFileNoticeText =
    con::Cp852Text<"Az output file azonos az input file-lal, konzolra írok...",
                   "The output file is the input file, writing the console...">;
using RunTimeErrorNoticeText = con::Cp852Text<"Futási hiba történt!", "Run-time error!">;
using PressAKeyText = con::Cp852Text<"Üssön le egy billentyűt!", "Press a key!">;

// Binds the standard channels by the number n of command-line arguments: n = 0, both to "CON";
// n = 1, input from the file the argument names (after its notice; "CON" with a second notice
// when it cannot be opened), output to "CON"; n = 2, the same for the input, then the output file
// is emptied (created when missing) and the output channel writes it from its start; when both
// arguments name the same existing file, the output goes to "CON" instead, after a notice, and
// the file is left alone. With n >= 3 nothing is bound and the arguments are ignored. With n = 1
// or 2 ReportRunTimeError becomes the end handler. Called once, before the driver.
void InitRedirection();

// Shows `text` (cut to kMaxText bytes) in the notice box, with the line "Üssön le egy
// billentyűt!" below it, through the standard output channel as it is bound now; waits for one
// key; then restores the start-up attribute, the whole-screen window (cursor at the top left) and
// the saved screen memory.
void ShowNotice(std::string_view text);

// ShowNotice for RunTimeErrorNoticeText at the program's end: when writing through the standard
// output channel fails (the channel may be what failed), the channel is bound to the console layer
// and the notice is written there; a break at its key wait ends only the wait.
void ShowEndNotice();

// The bytes a notice writes into its box: `text` right-aligned in a field of (L + 75) div 2
// characters (no blank before it from L = 74 on) and a line end, an empty line, and the key prompt
// right-aligned in a field of 49 characters with no line end after it.
std::string FormatNoticeText(std::string_view text);

// `text` after as many blanks as make it `width` characters long; unchanged when it is as long.
std::string PadLeft(std::string_view text, std::size_t width);

// The end handler: on an end with a non-zero exit code and a recorded run-time error, the notice
// "Futási hiba történt!". At any other end, an output file bound to the standard output channel is
// closed here, so a failure to write it out still gets the notice and ends as a run-time error.
// Then the handler that was installed before it is put back.
void ReportRunTimeError();

// Binds the standard input channel to the file `name` for reading; when it cannot be opened,
// shows InputFailedNoticeText and reads from "CON" instead.
void OpenInputFile(const std::string& name);

// Closes the standard output channel and binds it to the file `name`: appending when the file
// exists, created empty otherwise. A failure is a run-time error.
void OpenOutputFile(const std::string& name);

// Binds the standard input channel to "CON" for reading.
void UseConsoleInput();

// Closes the standard output channel and binds it to "CON" for writing.
void UseConsoleOutput();

// Reads one key from the keyboard, without echo, and discards it. Never reads the standard input
// channel. An extended key (function or cursor key) is taken whole, both its codes, so it ends
// this wait only and leaves nothing for the next one.
void WaitForKey();

}  // namespace redirio
