// exprlex: reads one expression, sets its symbols apart, classifies its tokens, lists them and
// writes them to the token file "lexKif.txt".
#include "console/console.h"
#include "exprlex/dialogue.h"
#include "exprlex/normalise.h"
#include "exprlex/output_file.h"
#include "exprlex/token_files.h"
#include "exprlex/usage.h"
#include "exprlex/write_tokens.h"
#include "redirio/redirio.h"
#include "system/command_line.h"
#include "system/messages.h"
#include "system/process_start.h"

namespace {

void RunLexicalStage() {
  redirio::InitRedirection();
  exprlex::ShowTitle(exprlex::StageTitleText::Text(), 0);
  con::SetForeground(exprlex::kDialogueColour);
  con::SetBackground(15);  // light grey: only the low three bits count
  const std::string expression = exprlex::ReadNormalisedExpression();
  exprlex::OutputFile tokenFile;
  exprlex::CreateOutputFile(exprlex::kTokenFileName, tokenFile);
  exprlex::WriteTokens(expression, tokenFile);
  if (!tokenFile.Close()) {
    con::RunTimeError(con::FillMessage(con::MessageText("closing {1}"), {tokenFile.Name()}),
                      tokenFile.LastError());
  }
  redirio::WaitForKey();
}

}  // namespace

int main(int argc, char** argv) {
  con::PrepareProcess();
  con::CommandLine line;
  if (auto code = con::ScanCommandLine(exprlex::kLexProgramText, {}, argc, argv, line))
    return *code;
  std::vector<char*> operands = line.OperandVector();
  con::Start(con::CodePage::cp852, static_cast<int>(operands.size()) - 1, operands.data());
  return con::Run(RunLexicalStage);
}
