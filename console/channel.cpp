// The standard input and output channels and their three bindings: the layer itself (line editor
// and WriteLayer), the console device "CON", or a text file.
#include <utility>

#include "console/console.h"
#include "console/state.h"

namespace con {

struct Channel::Impl {
  bool input = false;
  Binding binding = Binding::bnLayer;
  bool closed = false;  // closed and not bound again
  TextFile file;        // for bnDevice and bnFile
  std::string line;     // layer input: the line editor's last line and its end
  std::size_t linePos = 0;

  std::string Name() const { return binding == Binding::bnLayer ? "console" : file.Name(); }

  void RequireOpen(const char* action) {
    if (closed) RunTimeError(2, std::string(action) + " " + Name(), "file not open");
  }

  // The next byte of input, or -1 at the end of a file; the layer reads a new line when the
  // last one is used up.
  int Peek() {
    if (binding != Binding::bnLayer) return file.PeekByte();
    if (linePos >= line.size()) {
      line = detail::EditLine(detail::EchoMode::emLayer, kLineEditorMax);
      line += '\n';
      linePos = 0;
    }
    return static_cast<unsigned char>(line[linePos]);
  }
  int Get() {
    const int byte = Peek();
    if (byte < 0) return byte;
    if (binding == Binding::bnLayer) {
      ++linePos;
    } else {
      file.GetByte();
    }
    return byte;
  }
  void SkipLineEnd(int byte) {
    if (byte == '\r' && Peek() == '\n') Get();
  }
  void SkipRestOfLine() {
    for (int byte = Get(); byte >= 0; byte = Get()) {
      if (byte == '\n' || byte == '\r') {
        SkipLineEnd(byte);
        return;
      }
    }
  }
};

Channel& Input() {
  static Channel channel;
  static std::uint64_t generation = ~std::uint64_t{0};
  if (!channel.impl_ || generation != detail::GetState().generation) {
    channel.impl_ = std::make_shared<Channel::Impl>();
    channel.impl_->input = true;
    generation = detail::GetState().generation;
  }
  return channel;
}

Channel& Output() {
  static Channel channel;
  static std::uint64_t generation = ~std::uint64_t{0};
  if (!channel.impl_ || generation != detail::GetState().generation) {
    channel.impl_ = std::make_shared<Channel::Impl>();
    generation = detail::GetState().generation;
  }
  return channel;
}

Channel::Binding Channel::binding() const {
  return impl_->binding;
}

void Channel::BindToLayer() {
  (void)impl_->file.Close();
  impl_->file = TextFile();
  impl_->binding = Binding::bnLayer;
  impl_->closed = false;
  impl_->line.clear();
  impl_->linePos = 0;
}

void Channel::BindToFile(TextFile file) {
  (void)impl_->file.Close();
  impl_->binding = file.IsConsoleDevice() ? Binding::bnDevice : Binding::bnFile;
  impl_->file = std::move(file);
  impl_->closed = false;
}

bool Channel::BindToDevice() {
  TextFile device("CON");
  if (!(impl_->input ? device.OpenForReading() : device.CreateForWriting())) return false;
  BindToFile(std::move(device));
  return true;
}

bool Channel::Close() {
  Impl& c = *impl_;
  const bool ok = c.file.Close();
  c.closed = true;
  c.line.clear();
  c.linePos = 0;
  return ok;
}

void Channel::Write(std::string_view bytes) {
  Impl& c = *impl_;
  c.RequireOpen("writing");
  if (c.binding == Binding::bnLayer) {
    WriteLayer(bytes);
    return;
  }
  if (!c.file.Write(bytes)) RunTimeError(2, "writing " + c.Name(), c.file.LastError());
}

void Channel::WriteLine(std::string_view bytes) {
  Write(bytes);
  Write("\r\n");
}

std::string Channel::ReadLine(std::size_t max) {
  Impl& c = *impl_;
  c.RequireOpen("reading");
  std::string line;
  for (int byte = c.Get(); byte >= 0; byte = c.Get()) {
    if (byte == '\n' || byte == '\r') {
      c.SkipLineEnd(byte);
      break;
    }
    if (line.size() < max) line += static_cast<char>(byte);
  }
  return line;
}

std::string Channel::ReadToken(std::size_t max) {
  Impl& c = *impl_;
  c.RequireOpen("reading");
  int byte = c.Peek();
  while (byte >= 0 && byte <= ' ') {
    c.Get();
    byte = c.Peek();
  }
  std::string token;
  while (byte > ' ') {
    c.Get();
    if (token.size() < max) token += static_cast<char>(byte);
    byte = c.Peek();
  }
  if (byte >= 0) c.SkipRestOfLine();
  return token;
}

std::string Channel::BoundName() const {
  return impl_->Name();
}
std::string Channel::LastError() const {
  return impl_->file.LastError();
}

bool Channel::AtEnd() {
  Impl& c = *impl_;
  if (c.closed || c.binding == Binding::bnLayer) return c.closed;
  return c.file.AtEnd();
}

}  // namespace con
