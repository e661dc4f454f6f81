// The conversion between the two token files.
#include "exprpfx/convert.h"

#include "console/console.h"
#include "exprlex/output_file.h"

namespace exprpfx {

void ConvertTokenFile(con::TextFile& tokenFile, exprlex::OutputFile& polishFile) {
  ConvertTokens(tokenFile,
                [&](const exprlex::LexToken& token) { exprlex::WriteLexToken(polishFile, token); });
}

}  // namespace exprpfx
