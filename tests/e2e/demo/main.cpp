// consoledemo: draws through the console layer the way the real programs do, for the end-to-end
// tests. Speaks code page 437.
//
// Screen: a double-line frame with a title, the 16 text colours, the 8 backgrounds and a blinking
// word; a four-row blue window that scrolls; a prompt read by the line editor; a notice box saved
// and restored through screen memory; then every key is shown by its codes until 'q'. With an
// argument, the typed name is written to that file before the notice.
//
// "consoledemo --scroll N" instead writes N numbered lines into the framed window and waits for a
// key, as a long tabulation does. "consoledemo --fault" draws the frame, waits for a key and then
// stores to an address that is not mapped: a real fault of an instruction.
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/page_text.h"
#include "system/process_start.h"

namespace {

void DrawFrame() {
  con::SetWindow(1, 1, 80, 25);
  con::ClearWindow();
  con::MoveCursor(1, 1);
  con::WriteLayer(con::Cp437Char<"╔"> + std::string(78, con::Cp437Char<"═">) + con::Cp437Char<"╗">);
  con::MoveCursor(1, 24);
  con::WriteLayer(con::Cp437Char<"╚"> + std::string(78, con::Cp437Char<"═">) + con::Cp437Char<"╝">);
  for (int row = 2; row <= 23; ++row) {
    con::MoveCursor(1, row);
    con::WriteLayer(con::Cp437<"║">);
    con::MoveCursor(80, row);
    con::WriteLayer(con::Cp437<"║">);
  }
  con::MoveCursor(30, 25);
  con::WriteLayer(con::Cp437<"q : kilépés">);
  con::SetHighIntensity();
  con::MoveCursor(33, 1);
  con::WriteLayer(con::Cp437<" Konzol próba ">);
  con::RestoreStartupAttribute();
}

void DrawColours() {
  con::MoveCursor(3, 3);
  for (int colour = 0; colour < 16; ++colour) {
    con::SetForeground(static_cast<std::uint8_t>(colour));
    con::WriteLayer(con::Cp437<"█">);
  }
  con::SetForeground(14 + con::kBlink);
  con::WriteLayer(" villog");
  con::MoveCursor(3, 4);
  for (int colour = 0; colour < 8; ++colour) {
    con::SetBackground(static_cast<std::uint8_t>(colour));
    con::WriteLayer("  ");
  }
  con::RestoreStartupAttribute();
}

// Six lines into a four-row window: the first two scroll out of it.
void DrawScrollingWindow() {
  con::SetWindow(3, 6, 30, 9);
  con::SetForeground(15);
  con::SetBackground(1);
  con::ClearWindow();
  for (int line = 1; line <= 6; ++line) {
    con::Output().WriteLine("ablak sor " + std::to_string(line));
  }
  con::RestoreStartupAttribute();
}

void ShowNotice(std::string_view text) {
  const con::ScreenMemory saved = con::SaveScreen();
  con::SetWindow(20, 10, 60, 12);
  con::SetBackground(4);
  con::SetForeground(15);
  con::ClearWindow();
  con::MoveCursor(2, 2);
  con::Output().Write(text);
  con::ReadKeyCode();
  con::RestoreStartupAttribute();
  con::SetWindow(1, 1, 80, 25);
  con::RestoreScreen(saved);
}

void WriteNameFile(const std::string& name) {
  con::TextFile file(con::Argument(1));
  if (!file.CreateForWriting()) con::RunTimeError("creating " + file.Name(), file.LastError());
  if (!file.WriteLine(name) || !file.Close()) {
    con::RunTimeError("writing " + file.Name(), file.LastError());
  }
}

void ShowKeysUntilQ() {
  con::SetWindow(3, 16, 78, 22);
  for (;;) {
    const std::uint8_t key = con::ReadKeyCode();
    std::string line = std::string(con::Cp437<"billentyû: ">) + std::to_string(key);
    if (key == 0) line.append(1, ' ').append(std::to_string(con::ReadKeyCode()));
    con::Output().WriteLine(line);
    if (key == 'q') return;
  }
}

void SayGoodbyeThroughTheDevice() {
  con::SetWindow(1, 1, 80, 25);
  con::MoveCursor(50, 23);
  con::TextFile device("CON");
  if (!device.CreateForWriting() || !device.Write(con::Cp437<"viszlát CON">) || !device.Close()) {
    con::RunTimeError("writing CON", device.LastError());
  }
}

void ScrollLines(int count) {
  DrawFrame();
  con::SetWindow(2, 2, 79, 23);
  for (int line = 1; line <= count; ++line) {
    con::Output().WriteLine("sor " + std::to_string(line) + " " + std::string(40, '.'));
  }
  con::ReadKeyCode();
}

void Body() {
  if (con::Argument(1) == "--scroll") {
    ScrollLines(std::stoi(con::Argument(2)));
    return;
  }
  if (con::Argument(1) == "--fault") {
    DrawFrame();
    con::ReadKeyCode();
    // A write to an unmapped page: a real fault of the processor. The address goes through a
    // volatile so that the compiler cannot see the bad pointer and refuse the write.
    volatile std::uintptr_t unmapped = 64;
    *reinterpret_cast<volatile int*>(unmapped) = 1;
    return;
  }
  DrawFrame();
  DrawColours();
  DrawScrollingWindow();
  con::SetWindow(2, 2, 79, 23);
  con::MoveCursor(2, 11);
  con::Output().Write(con::Cp437<"Név: ">);
  const std::string name = con::Input().ReadLine();
  con::MoveCursor(2, 12);
  con::Output().WriteLine("Szia, " + name + "!");
  if (con::ArgumentCount() >= 1) WriteNameFile(name);
  ShowNotice(con::Cp437<"  Nyomjon meg egy billentyût!">);
  ShowKeysUntilQ();
  SayGoodbyeThroughTheDevice();
}

}  // namespace

int main(int argc, char** argv) {
  con::PrepareProcess();
  con::Start(con::CodePage::cp437, argc, argv);
  return con::Run(Body);
}
