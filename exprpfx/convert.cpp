// The conversion between the two token files.
#include "exprpfx/convert.h"

#include "console/console.h"

namespace exprpfx {

void ConvertTokenFile(con::TextFile& tokenFile, con::TextFile& polishFile) {
  ConvertTokens(tokenFile,
                [&](const exprlex::LexToken& token) { exprlex::WriteLexToken(polishFile, token); });
}

}  // namespace exprpfx
