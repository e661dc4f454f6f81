// exprplot: plots the calculator's work files on the text screen, as a table, or (through the
// export module) as SVG, PNG or PDF.
#include "exprplot/program.h"
#include "system/process_start.h"

#if defined(__SANITIZE_ADDRESS__)
// In sanitizer builds: fontconfig and the module loader under PLplot's cairo driver keep their
// caches until the process ends; those are theirs, not leaks of this program.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libltdl.so\n";
}
#endif

int main(int argc, char** argv) {
  con::PrepareProcess();
  return plot::RunPlotter(argc, argv);
}
