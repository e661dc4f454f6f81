// exprplot: plots the calculator's work files on the text screen, as a table, or (through the
// export program) as SVG, PNG or PDF.
#include "exprplot/program.h"
#include "system/process_start.h"

int main(int argc, char** argv) {
  con::PrepareProcess();
  return plot::RunPlotter(argc, argv);
}
