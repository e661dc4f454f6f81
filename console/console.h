// The console layer: an 80x25 colour text screen, a keyboard, text channels and text files, and
// the end sequence: everything the programs need of the machine they run on.
//
// The screen is 80x25 for every program that does not ask for more, whatever the terminal's size:
// its memory is then the 4000 bytes of ScreenMemory, which SaveScreen and RestoreScreen, the
// dumps and the console device "CON" rely on. A program that can use a larger terminal opts in
// with FollowTerminalSize(): the same screen model then takes the terminal's size (never less than
// 80x25, at most kMostColumns x kMostRows) at once and at every change of it, and the program
// draws whole screens of that size as a ScreenImage. Headless and in-process the terminal is
// 80x25, so the screen is too.
// One console exists per process. Start() picks the backend: the terminal (ncursesw) when standard
// input and standard output are both terminals, headless otherwise. Tests build an
// in-process console over scripted keys through console/testing.h.
//
// Coordinates are 1-based (column, row) everywhere in this interface. Texts are single bytes of
// the program's code page; only the backends translate to and from Unicode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "console/types.h"
#include "system/exit_codes.h"
#include "system/program_end.h"

namespace con {

// ---- Start-up -------------------------------------------------------------------------------

// Starts the console for a program speaking `page`, with its command-line arguments. The screen
// model starts cleared in the normal attribute with the cursor at (1,1); the start-up attribute is
// the one under the cursor with its blink bit cleared. Both standard channels start bound to the
// layer itself.
void Start(CodePage page, int argc, char** argv);

// Whether the user sees the screen's colours: false when the environment variable NO_COLOR is set
// and not empty, or when the terminal shows no colours. A program that tells things apart by
// colour alone draws them another way then. Headless and in-process the model's colours count.
bool ColoursShown();

// ---- The screen's size -------------------------------------------------------------------------

// Makes the screen follow the terminal's size from now on: at least 80x25, else the terminal's
// columns and rows (at most kMostColumns x kMostRows). A terminal of 80x24 keeps the 80x25 screen,
// shown as a 24-row view that follows the cursor. When the size changes while ReadKeyCode waits,
// the screen takes the new size (its cells kept where both sizes have them, the window as
// Screen::Resize keeps it) and ReadKeyCode gives 0, then scan::kScreenResized, for the program to
// draw the screen again; the line editor passes over a change.
void FollowTerminalSize();
// The screen's size now (80x25 unless FollowTerminalSize() was called).
int ScreenColumns();
int ScreenRows();

// ---- Window, cursor, attributes ----------------------------------------------------------------

// Sets the output window by its corners (1-based, inclusive) and puts the cursor at its top-left.
// After a resize it is the whole screen unless it still fits (see FollowTerminalSize).
// Corners outside the screen, or a right or bottom edge before the left or top one, are ignored.
void SetWindow(int left, int top, int right, int bottom);
// Clears the window with the current attribute; the cursor goes to its top-left.
void ClearWindow();
// Moves the cursor to (column, row) relative to the window; ignored when outside it.
void MoveCursor(int column, int row);
// The cursor's column and row relative to the window.
int CursorColumn();
int CursorRow();

void SetForeground(std::uint8_t colour);  // colour 0..15, plus kBlink; keeps the background
void SetBackground(std::uint8_t colour);  // only the low three bits count
void SetHighIntensity();                  // sets the high-intensity bit of the attribute
void RestoreStartupAttribute();           // back to the start-up attribute
std::uint8_t Attribute();
void SetAttribute(std::uint8_t attribute);
std::uint8_t StartupAttribute();

// ---- Writing through the layer --------------------------------------------------------------

// Writes bytes at the cursor in the current attribute, inside the window: wraps at the window's
// right edge, scrolls only the window; 13 returns to the window's first column, 10 moves down
// (scrolling at the bottom), 8 moves left, 7 rings the bell; every other byte is a glyph.
void WriteLayer(std::string_view bytes);

// ---- Keys and time ------------------------------------------------------------------------------

// Reads one key without echo; an extended key gives 0 here and its scan code on the next call; a
// typed character the code page lacks gives kKeyNotInPage.
// A keyboard break ends the program with kBreakExitCode (throws ProgramEnd).
std::uint8_t ReadKeyCode();
// Pauses for `milliseconds` (headless and in-process: no real wait).
void Pause(int milliseconds);

struct TimeOfDay {
  int hours;
  int minutes;
  int seconds;
  int hundredths;
};
// A reading of the clock (seconds and microseconds since the epoch): cheap to take, and turned
// into the local time of day (which reads the time zone) only by TimeOfDayAt.
struct ClockReading {
  std::int64_t seconds;
  std::int32_t microseconds;
};
ClockReading ReadClock();
TimeOfDay TimeOfDayAt(ClockReading reading);
TimeOfDay TimeOfDayNow();  // TimeOfDayAt(ReadClock())

// Command-line arguments: their number, and argument i (1-based; empty when out of range).
int ArgumentCount();
std::string Argument(int index);

// ---- Screen memory ----------------------------------------------------------------------------

// The 80x25 screen's memory (on a larger screen, its top-left 80x25 cells).
ScreenMemory SaveScreen();
void RestoreScreen(const ScreenMemory& memory);
// Shows a whole screen in one step: the image's cells where the screen has them, blanks in the
// normal attribute on the rest of the screen.
void RestoreScreen(const ScreenImage& image);

// ---- Text files ---------------------------------------------------------------------------------

// A text file: assigned a name, then opened for reading, writing or appending. Lines are written
// with CR LF; reading takes CR, LF or CR LF as a line end. The name "CON" (any letter case) is the
// console device: reads a line with its own echo, writes at the cursor over the whole screen,
// wrapping at the screen's last column (80) and scrolling the whole screen, keeping each cell's
// attribute. Operations report failure by their result, reading excepted (see PeekByte); the file
// owns its descriptor (RAII), and Close() reports what a destructor could not; a file moved from is
// closed and has no name. Opening never waits for the other end of a FIFO: one that nobody serves
// does not open (console/file_probe.h).
class TextFile {
 public:
  TextFile();
  explicit TextFile(std::string name);  // names the file; nothing is opened yet
  ~TextFile();
  TextFile(TextFile&&) noexcept;
  TextFile& operator=(TextFile&&) noexcept;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  const std::string& Name() const;
  bool IsOpen() const;
  bool IsConsoleDevice() const;  // the name is "CON"

  [[nodiscard]] bool OpenForReading();    // open for reading from the start
  [[nodiscard]] bool CreateForWriting();  // create, or empty, and open for writing
  [[nodiscard]] bool OpenForAppending();  // open for writing at the end
  [[nodiscard]] bool Close();   // flush and close; true when all went well (also when not open)
  [[nodiscard]] bool Delete();  // delete the (closed) file

  // Writing. False when the write failed (the reason is in LastError()).
  [[nodiscard]] bool Write(std::string_view bytes);
  [[nodiscard]] bool WriteLine(std::string_view bytes = {});  // bytes, then CR LF

  // Reading, byte by byte: the next byte, or -1 at the end of the file. A failed read is no end
  // of the file but a run-time error (exit code 2) naming the file and the reason.
  int PeekByte();
  int GetByte();
  bool AtEnd();
  // Reading a buffer at a time: the bytes read ahead and not yet taken (reading more first when
  // there are none), empty at the end of the file; Take(n) takes the first n of them.
  std::string_view BufferedBytes();
  void Take(std::size_t count);

  // The system's reason for the last failure ("No such file or directory" and so on).
  const std::string& LastError() const;

 private:
  struct Impl;
  // The file's state; a file moved from gets a fresh one when it is used again.
  Impl& Self();
  const Impl& View() const;

  std::unique_ptr<Impl> impl_;  // null only in a file moved from
};

// True when both names lead to the same existing file (same device and inode).
bool SameFile(const std::string& a, const std::string& b);

// ---- The standard channels -------------------------------------------------------------------

// A program's standard input or output channel. Bound to the layer itself (the start-up binding:
// the line editor for input, WriteLayer() for output), to the console device "CON", or to a text
// file. A failing operation on a channel is a run-time error: it ends the program through the end
// sequence (see RunTimeError) unless the program tests the result itself. The console owns the
// two channels (Input(), Output()); every start gives fresh ones.
class Channel {
 public:
  enum class Binding : std::uint8_t { bnLayer, bnDevice, bnFile };
  enum class Direction : std::uint8_t { drInput, drOutput };

  explicit Channel(Direction direction) : direction_(direction) {}

  Binding binding() const { return binding_; }
  void BindToLayer();
  // Binds to a text file that is already open (for reading or writing), taking it over.
  void BindToFile(TextFile file);
  // Binds to "CON"; false when the device cannot be opened.
  [[nodiscard]] bool BindToDevice();
  // Closes what the channel is bound to (a file is flushed and closed); the channel then writes to
  // and reads from nothing until it is bound again. False when the close failed.
  [[nodiscard]] bool Close();

  // Writing; a failure is a run-time error naming the channel's file in the end message. A
  // signal that asked the program to end ends it here (throws ProgramEnd).
  void Write(std::string_view bytes);
  void WriteLine(std::string_view bytes = {});

  // Reads one line (its line end consumed, not returned); at most `max` characters are kept, the
  // rest of the line is skipped. From the layer the line editor reads it (up to kLineEditorMax
  // characters), echoing it and ending the screen line, with the history of `history`. At the
  // end of a file: an empty line.
  std::string ReadLine(std::size_t max = 255, LineHistory history = LineHistory::lhConsoleLines);
  // Skips bytes up to and including 32 (blanks, line ends, empty lines; reading further lines as
  // needed), then takes the bytes above 32 up to `max` of them, then discards the rest of that
  // line. At the end of a file: an empty token. Lines from the layer as for ReadLine.
  std::string ReadToken(std::size_t max, LineHistory history = LineHistory::lhConsoleLines);
  bool AtEnd();

  // What the channel is bound to ("console" for the layer, else the file's name), and the
  // system's reason for its last failure.
  std::string BoundName() const;
  std::string LastError() const;

 private:
  void RequireOpen(const char* action) const;
  // The next byte of input, or -1 at the end of a file; the layer reads a new line when the
  // last one is used up.
  int Peek();
  int Get();
  void SkipLineEnd(int byte);
  void SkipRestOfLine();

  Direction direction_;
  Binding binding_ = Binding::bnLayer;
  bool closed_ = false;  // closed and not bound again
  TextFile file_;        // for bnDevice and bnFile
  std::string line_;     // layer input: the line editor's last line and its end
  std::size_t linePos_ = 0;
  LineHistory history_ = LineHistory::lhConsoleLines;  // of the line being read
};

Channel& Input();
Channel& Output();

// ---- The end sequence --------------------------------------------------------------------------

// An end handler runs at the program's end. The chain works like a single slot: the end sequence
// takes the installed handler, clears the slot and calls it, as long as the slot is not empty; a
// handler that wants the chain to go on puts its predecessor back with SetEndHandler().
using EndHandler = void (*)();
EndHandler GetEndHandler();
void SetEndHandler(EndHandler handler);

// While the end sequence runs: the exit code, and whether a run-time error was recorded.
int ExitCode();
bool RunTimeErrorRecorded();

// Ends the program with `code` (unwinds to Run()).
[[noreturn]] void EndProgram(int code);
// Ends the program with a run-time error (kRunTimeErrorExitCode): `what` failed for `reason`.
[[noreturn]] void RunTimeError(std::string_view what, std::string_view reason);

// Runs the program body, then the end sequence: the end handlers (last installed first, knowing
// the exit code and whether a run-time error was recorded; a halt inside a handler ends only that
// handler), then the standard channels are closed (files flushed), then the terminal is restored;
// a run-time error's line goes to standard error. Returns the exit code for main() to return;
// after an end signal (see signals.h) it does not return but ends the process by that signal.
int Run(const std::function<void()>& body);

}  // namespace con
