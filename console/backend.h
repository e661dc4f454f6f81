// The ways to show the screen model and to feed it keys. A backend never decides what is on the
// screen: it reads the model and reports keys.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "console/screen.h"

namespace con {

class Backend {
 public:
  virtual ~Backend() = default;

  // The next key; blocks until there is one. Before blocking the backend shows the screen.
  virtual Key NextKey(const Screen& screen) = 0;
  // The program starts waiting for a key in ReadKeyCode (the headless backend dumps the screen).
  virtual void ReadKeyStarts(const Screen& screen) { (void)screen; }
  // The model changed; a backend may show it now or later. Never ends the program, so that it
  // may come from a destructor or a file's close.
  virtual void Changed(const Screen& screen) { (void)screen; }
  // Ends the program (throws ProgramEnd) when a signal asked for its end and that has not been
  // reported yet; the layer asks before the programs' output.
  virtual void EndIfSignalled() {}
  virtual void Bell() {}
  // The size of the terminal the screen is shown on (headless and in-process: 80x25, unless a
  // test gave another).
  virtual ScreenSize TerminalSize() const { return {}; }
  // From now on a change of the terminal's size comes from NextKey as a kkResize key, for the
  // layer to resize the screen (until then the backend shows the screen at the new size itself).
  virtual void ReportSizeChanges() {}
  // In-process only: a test changes the size of the terminal, reported at the next NextKey.
  virtual void ChangeTerminalSize(ScreenSize size) { (void)size; }
  // Whether the screen's colours reach the user (a terminal without colours shows none).
  virtual bool ShowsColours() const { return true; }
  virtual void Pause(const Screen& screen, int milliseconds) {
    (void)screen;
    (void)milliseconds;
  }
  // The program ends: restore what was changed, write the last dump if the screen changed.
  virtual void Finish(const Screen& screen) { (void)screen; }
  // The dumps written so far (headless and in-process).
  virtual const std::string& DumpLog() const;
  // The bells rung so far (headless and in-process, which have nothing to ring them on).
  virtual int BellsRung() const { return 0; }
};

// The screen as a dump: a line for each row (25 of them on the 80x25 screen), each row's characters
// as UTF-8 without trailing blanks and ending in "\n", then a line holding one form feed.
std::string FormatDump(CodePage page, const Screen& screen);

std::unique_ptr<Backend> MakeInProcessBackend(CodePage page, std::string keys);
std::unique_ptr<Backend> MakeHeadlessBackend(CodePage page);
// The value of TERM ("unset" when it is unset or empty) when it names no terminal the terminal
// backend can drive: one unknown to terminfo, or one without cursor addressing (dumb). Nothing on
// the terminal changes.
std::optional<std::string> UnsuitableTerminal();
// Null when the terminal cannot be set up.
std::unique_ptr<Backend> MakeTerminalBackend(CodePage page);

}  // namespace con
