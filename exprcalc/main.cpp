// exprcalc: the calculator and tabulator of expressions in Polish form; with -e, its batch mode;
// with --step, the stepper through the conversion and the evaluation.
#include "console/console.h"
#include "exprcalc/batch.h"
#include "exprcalc/batch_request.h"
#include "exprcalc/pass.h"
#include "exprcalc/step.h"
#include "exprcalc/usage.h"
#include "system/command_line.h"
#include "system/process_start.h"

int main(int argc, char** argv) {
  con::PrepareProcess();
  con::CommandLine line;
  if (auto code = con::ScanCommandLine(calc::kCalculatorProgramText, calc::CalculatorOptions(),
                                       argc, argv, line))
    return *code;
  if (calc::StepAsked(line)) {
    calc::StepRequest request;
    if (auto failure = calc::ReadStepRequest(line, request))
      return con::ReportUsageError(calc::kCalculatorProgramText, failure->message);
    con::Start(con::CodePage::cp437, argc, argv);
    return con::Run([&request] {
      calc::StartCalculator();
      calc::StepThroughExpressions(request);
    });
  }
  if (auto code = calc::RunCommandLine(line)) return *code;
  con::Start(con::CodePage::cp437, argc, argv);
  return con::Run([] {
    calc::StartCalculator();
    calc::RunCalculator();
  });
}
