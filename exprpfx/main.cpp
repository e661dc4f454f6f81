// exprpfx: converts the token file "lexKif.txt" to Polish form and writes it to "pfKif.txt"; with
// --trace it prints the steps, with --step it shows them one at a time.
#include "console/console.h"
#include "exprlex/stage_shared.h"
#include "exprpfx/convert.h"
#include "exprpfx/open_file.h"
#include "exprpfx/step.h"
#include "exprpfx/trace.h"
#include "exprpfx/usage.h"
#include "redirio/redirio.h"
#include "system/command_line.h"
#include "system/messages.h"
#include "system/process_start.h"

namespace {

template <typename File>
void CloseFile(File& file) {
  if (!file.Close()) {
    con::RunTimeError(con::FillMessage(con::MessageText("closing {1}"), {file.Name()}),
                      file.LastError());
  }
}

void RunPolishStage() {
  redirio::InitRedirection();
  exprlex::ShowTitle(exprlex::StageTitleText::Text(), 0);
  con::SetForeground(exprlex::kDialogueColour);
  con::SetBackground(15);  // light grey: only the low three bits count
  con::TextFile tokenFile;
  exprpfx::OpenFileForReading(exprlex::kTokenFileName, tokenFile);
  exprlex::OutputFile polishFile;
  exprlex::CreateOutputFile(exprlex::kPolishFileName, polishFile);
  exprpfx::ConvertTokenFile(tokenFile, polishFile);
  CloseFile(tokenFile);
  CloseFile(polishFile);
}

}  // namespace

int main(int argc, char** argv) {
  con::PrepareProcess();
  con::CommandLine line;
  if (auto code = con::ScanCommandLine(exprpfx::kPolishProgramText, exprpfx::PolishOptions(), argc,
                                       argv, line))
    return *code;
  if (auto code = exprpfx::RunCommandLine(line)) return *code;
  if (auto code = exprpfx::RunStepCommandLine(line)) return *code;
  std::vector<char*> operands = line.OperandVector();
  con::Start(con::CodePage::cp852, static_cast<int>(operands.size()) - 1, operands.data());
  return con::Run(RunPolishStage);
}
