// The standard input and output channels and their three bindings: the layer itself (line editor
// and WriteLayer), the console device "CON", or a text file.
#include <utility>

#include "console/console.h"
#include "console/state.h"
#include "system/messages.h"

namespace con {

// `action` is translated only when it is needed: a channel is written and read far more often than
// it is found closed.
void Channel::RequireOpen(const char* action) const {
  if (closed_)
    RunTimeError(FillMessage(MessageText(action), {BoundName()}), MessageText("file not open"));
}

// Gives the next byte without taking it; Get and the readers take a negative value as the end of
// input. On the layer a used-up line_ runs the line editor first.
int Channel::Peek() {
  if (binding_ != Binding::bnLayer) return file_.PeekByte();
  if (linePos_ >= line_.size()) {
    line_ = detail::EditLine(WriteMode::wmWindow, kLineEditorMax, history_);
    // Ends the line for the readers and keeps line_ non-empty, so the index below is valid even
    // after an empty entry.
    line_ += '\n';
    linePos_ = 0;
  }
  // Without the cast a byte from 0x80 up could come out negative and pass for the end.
  return static_cast<unsigned char>(line_[linePos_]);
}

int Channel::Get() {
  const int byte = Peek();
  if (byte < 0) return byte;
  if (binding_ == Binding::bnLayer) {
    ++linePos_;
  } else {
    file_.GetByte();
  }
  return byte;
}

void Channel::SkipLineEnd(int byte) {
  // Makes CR LF one line end. Peek must run only after a CR: after the layer's line feed it would
  // open the editor for another line.
  if (byte == '\r' && Peek() == '\n') Get();
}

void Channel::SkipRestOfLine() {
  for (int byte = Get(); byte >= 0; byte = Get()) {
    if (byte == '\n' || byte == '\r') {
      SkipLineEnd(byte);
      return;
    }
  }
}

void Channel::BindToLayer() {
  (void)file_.Close();
  file_ = TextFile();
  binding_ = Binding::bnLayer;
  closed_ = false;
  line_.clear();
  linePos_ = 0;
}

void Channel::BindToFile(TextFile file) {
  (void)file_.Close();
  binding_ = file.IsConsoleDevice() ? Binding::bnDevice : Binding::bnFile;
  file_ = std::move(file);
  closed_ = false;
}

bool Channel::BindToDevice() {
  TextFile device("CON");
  const bool input = direction_ == Direction::drInput;
  // Opened before BindToFile, so that a failure leaves the present binding as it was.
  if (!(input ? device.OpenForReading() : device.CreateForWriting())) return false;
  BindToFile(std::move(device));
  return true;
}

bool Channel::Close() {
  const bool ok = file_.Close();
  closed_ = true;
  line_.clear();
  linePos_ = 0;
  return ok;
}

void Channel::Write(std::string_view bytes) {
  detail::EndIfSignalled();
  RequireOpen("writing {1}");
  if (binding_ == Binding::bnLayer) {
    WriteLayer(bytes);
    return;
  }
  if (!file_.Write(bytes))
    RunTimeError(FillMessage(MessageText("writing {1}"), {BoundName()}), file_.LastError());
}

void Channel::WriteLine(std::string_view bytes) {
  Write(bytes);
  Write("\r\n");
}

std::string Channel::ReadLine(std::size_t max, LineHistory history) {
  RequireOpen("reading {1}");
  // Peek, reached through Get, hands this to the line editor.
  history_ = history;
  std::string line;
  for (int byte = Get(); byte >= 0; byte = Get()) {
    if (byte == '\n' || byte == '\r') {
      SkipLineEnd(byte);
      break;
    }
    // Bytes past max are read but dropped: with max 3, "abcde" gives "abc" and the next read
    // starts on the following line.
    if (line.size() < max) line += static_cast<char>(byte);
  }
  return line;
}

std::string Channel::ReadToken(std::size_t max, LineHistory history) {
  RequireOpen("reading {1}");
  history_ = history;
  int byte = Peek();
  while (byte >= 0 && byte <= ' ') {
    Get();
    byte = Peek();
  }
  std::string token;
  while (byte > ' ') {
    Get();
    if (token.size() < max) token += static_cast<char>(byte);
    byte = Peek();
  }
  // The byte that ended the token is only peeked at, so when it is a line end, just that is
  // skipped and the following line stays whole.
  if (byte >= 0) SkipRestOfLine();
  return token;
}

std::string Channel::BoundName() const {
  return binding_ == Binding::bnLayer ? MessageText("console") : file_.Name();
}
std::string Channel::LastError() const {
  return file_.LastError();
}

bool Channel::AtEnd() {
  if (closed_ || binding_ == Binding::bnLayer) return closed_;
  return file_.AtEnd();
}

}  // namespace con
