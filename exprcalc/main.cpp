// exprcalc: the calculator and tabulator of expressions in Polish form.
#include "console/console.h"
#include "exprcalc/pass.h"

int main(int argc, char** argv) {
  con::Start(con::CodePage::cp437, argc, argv);
  return con::Run([] {
    calc::StartCalculator();
    calc::RunCalculator();
  });
}
