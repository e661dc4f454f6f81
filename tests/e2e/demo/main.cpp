// consoledemo: draws through the console layer the way the real programs do, for the end-to-end
// tests. Speaks code page 437.
//
// Screen: a double-line frame with a title, the 16 text colours, the 8 backgrounds and a blinking
// word; a four-row blue window that scrolls; a prompt read by the line editor; a notice box saved
// and restored through screen memory; then every key is shown by its codes until 'q'. With an
// argument, the typed name is written to that file before the notice.
//
// "consoledemo --scroll N" instead writes N numbered lines into the framed window and waits for a
// key, as a long tabulation does.
#include <string>

#include "console/console.h"

namespace {

void DrawFrame() {
  con::Window(1, 1, 80, 25);
  con::ClrScr();
  con::GotoXY(1, 1);
  con::WriteLayer("\xc9" + std::string(78, '\xcd') + "\xbb");
  con::GotoXY(1, 24);
  con::WriteLayer("\xc8" + std::string(78, '\xcd') + "\xbc");
  for (int row = 2; row <= 23; ++row) {
    con::GotoXY(1, row);
    con::WriteLayer("\xba");
    con::GotoXY(80, row);
    con::WriteLayer("\xba");
  }
  con::GotoXY(30, 25);
  con::WriteLayer("q : kil\x82p\x82s");
  con::HighVideo();
  con::GotoXY(33, 1);
  con::WriteLayer(
      " Konzol pr\xa2"
      "ba ");
  con::NormVideo();
}

void DrawColours() {
  con::GotoXY(3, 3);
  for (int colour = 0; colour < 16; ++colour) {
    con::TextColor(static_cast<std::uint8_t>(colour));
    con::WriteLayer("\xdb");
  }
  con::TextColor(14 + con::kBlink);
  con::WriteLayer(" villog");
  con::GotoXY(3, 4);
  for (int colour = 0; colour < 8; ++colour) {
    con::TextBackground(static_cast<std::uint8_t>(colour));
    con::WriteLayer("  ");
  }
  con::NormVideo();
}

// Six lines into a four-row window: the first two scroll out of it.
void DrawScrollingWindow() {
  con::Window(3, 6, 30, 9);
  con::TextColor(15);
  con::TextBackground(1);
  con::ClrScr();
  for (int line = 1; line <= 6; ++line) {
    con::Output().WriteLine("ablak sor " + std::to_string(line));
  }
  con::NormVideo();
}

void ShowNotice(const std::string& text) {
  const con::ScreenMemory saved = con::SaveScreen();
  con::Window(20, 10, 60, 12);
  con::TextBackground(4);
  con::TextColor(15);
  con::ClrScr();
  con::GotoXY(2, 2);
  con::Output().Write(text);
  con::ReadKey();
  con::NormVideo();
  con::Window(1, 1, 80, 25);
  con::RestoreScreen(saved);
}

void WriteNameFile(const std::string& name) {
  con::TextFile file;
  file.Assign(con::ParamStr(1));
  if (!file.Rewrite()) con::RunTimeError(2, "creating " + file.Name(), file.LastError());
  if (!file.WriteLine(name) || !file.Close()) {
    con::RunTimeError(2, "writing " + file.Name(), file.LastError());
  }
}

void ShowKeysUntilQ() {
  con::Window(3, 16, 78, 22);
  for (;;) {
    const std::uint8_t key = con::ReadKey();
    std::string line = "billenty\x96: " + std::to_string(key);
    if (key == 0) line.append(1, ' ').append(std::to_string(con::ReadKey()));
    con::Output().WriteLine(line);
    if (key == 'q') return;
  }
}

void SayGoodbyeThroughTheDevice() {
  con::Window(1, 1, 80, 25);
  con::GotoXY(50, 23);
  con::TextFile device;
  device.Assign("CON");
  if (!device.Rewrite() || !device.Write("viszl\xa0t CON") || !device.Close()) {
    con::RunTimeError(2, "writing CON", device.LastError());
  }
}

void ScrollLines(int count) {
  DrawFrame();
  con::Window(2, 2, 79, 23);
  for (int line = 1; line <= count; ++line) {
    con::Output().WriteLine("sor " + std::to_string(line) + " " + std::string(40, '.'));
  }
  con::ReadKey();
}

void Body() {
  if (con::ParamStr(1) == "--scroll") {
    ScrollLines(std::stoi(con::ParamStr(2)));
    return;
  }
  DrawFrame();
  DrawColours();
  DrawScrollingWindow();
  con::Window(2, 2, 79, 23);
  con::GotoXY(2, 11);
  con::Output().Write("N\x82v: ");
  const std::string name = con::Input().ReadLine();
  con::GotoXY(2, 12);
  con::Output().WriteLine("Szia, " + name + "!");
  if (con::ParamCount() >= 1) WriteNameFile(name);
  ShowNotice("  Nyomjon meg egy billenty\x96t!");
  ShowKeysUntilQ();
  SayGoodbyeThroughTheDevice();
}

}  // namespace

int main(int argc, char** argv) {
  con::Start(con::CodePage::cp437, argc, argv);
  return con::Run(Body);
}
