// exprcalc: the calculator and tabulator of expressions in Polish form; with -e, its batch mode.
#include "console/console.h"
#include "exprcalc/batch.h"
#include "exprcalc/pass.h"
#include "exprcalc/usage.h"
#include "system/command_line.h"
#include "system/process_start.h"

int main(int argc, char** argv) {
  con::PrepareProcess();
  con::CommandLine line;
  if (auto code = con::ScanCommandLine(calc::kCalculatorProgramText, calc::CalculatorOptions(),
                                       argc, argv, line))
    return *code;
  if (auto code = calc::RunCommandLine(line)) return *code;
  con::Start(con::CodePage::cp437, argc, argv);
  return con::Run([] {
    calc::StartCalculator();
    calc::RunCalculator();
  });
}
