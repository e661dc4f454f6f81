// The floor of an export: what PLplot itself takes to open a device, draw a frame with tick
// labels, axis labels and a title, and close, with nothing of ours in between. The export
// benchmark (bench/exprplot_process.sh) sets each export beside this for its device.
//
// Its output is committed as durably as exprplot's exports are, so that the comparison holds the
// drawing alone: PLplot writes a temporary file in OUT's directory, which is synced, renamed to
// OUT, and the directory synced. Without that the floor would leave out two fsyncs that every
// export pays for.
//
//   plplot_floor DEVICE OUT     (DEVICE: svg, pngcairo or pdfcairo; an 800x600 page)
#include <fcntl.h>
#include <plplot.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Stops with a line naming the step that failed.
[[noreturn]] void Fail(const char* step) {
  std::perror(step);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: plplot_floor DEVICE OUT\n");
    return 64;
  }
  const std::string target = argv[2];
  const std::size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  std::string pending = target + ".pending-XXXXXX";
  const int descriptor = mkstemp(pending.data());
  if (descriptor < 0) Fail("mkstemp");
  // PLplot closes the stream it is given at its end: the stream has a descriptor of its own.
  FILE* stream = fdopen(dup(descriptor), "w");
  if (stream == nullptr) Fail("fdopen");

  plsdev(argv[1]);
  plsfile(stream);
  plspage(0, 0, 800, 600, 0, 0);
  plscolbg(255, 255, 255);
  plinit();
  plcol0(1);
  plenv(0, 10, -1, 1, 0, 1);
  pllab("x", "f(x)", "munka1.tmp");
  plend();

  if (fsync(descriptor) != 0 || close(descriptor) != 0) Fail("fsync");
  if (rename(pending.c_str(), target.c_str()) != 0) Fail("rename");
  const int folder = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0 || fsync(folder) != 0 || close(folder) != 0) Fail("directory fsync");
  return 0;
}
