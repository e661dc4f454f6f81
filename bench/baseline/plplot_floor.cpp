// The floor of an export: what PLplot itself takes to open a device, draw a frame with tick
// labels, axis labels and a title, and close, with nothing of ours in between. The export
// benchmark (bench/exprplot_process.sh) sets each export beside this for its device.
//
//   plplot_floor DEVICE OUT     (DEVICE: svg, pngcairo or pdfcairo; an 800x600 page)
#include <plplot.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: plplot_floor DEVICE OUT\n");
    return 64;
  }
  plsdev(argv[1]);
  plsfnam(argv[2]);
  plspage(0, 0, 800, 600, 0, 0);
  plscolbg(255, 255, 255);
  plinit();
  plcol0(1);
  plenv(0, 10, -1, 1, 0, 1);
  pllab("x", "f(x)", "munka1.tmp");
  plend();
  return 0;
}
