// The conversion between the two token files.
#include "exprpfx/convert.h"

#include "console/console.h"
#include "exprlex/stage_shared.h"

namespace exprpfx {

void ConvertTokenFile(con::TextFile& tokenFile, exprlex::OutputFile& polishFile) {
  exprlex::BufferedSource source(tokenFile);
  ConvertTokens(source,
                [&](const exprlex::LexToken& token) { exprlex::WriteLexToken(polishFile, token); });
}

}  // namespace exprpfx
