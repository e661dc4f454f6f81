// Classifying tokens: the number form, the range limits of a Real6, symbols and variables.
#include <gtest/gtest.h>

#include <string>

#include "exprlex/classify.h"

namespace {

using exprlex::ClassifyLexToken;
using exprlex::LexKind;

TEST(Classify, TokensGetTheirKind) {
  struct Case {
    std::string token;
    LexKind kind;
  };
  const Case cases[] = {
      // the mantissa forms
      {"5", LexKind::lxNumber},
      {"5.", LexKind::lxNumber},
      {"5.25", LexKind::lxNumber},
      {".25", LexKind::lxNumber},
      {".", LexKind::lxNumber},
      {"007", LexKind::lxNumber},
      // exponents
      {"1E5", LexKind::lxNumber},
      {"1E38", LexKind::lxNumber},
      {".5", LexKind::lxNumber},
      {".E5", LexKind::lxNumber},
      {"1E", LexKind::lxVariable},
      {"E5", LexKind::lxVariable},
      {"1EX", LexKind::lxVariable},
      {"1E5E5", LexKind::lxVariable},
      // nothing may follow
      {"1.2.3", LexKind::lxVariable},
      {"12AB", LexKind::lxVariable},
      {"2X", LexKind::lxVariable},
      {"1,5", LexKind::lxVariable},
      {"1e5", LexKind::lxVariable},  // tokens are upper-case; a small e is no exponent
      // range
      {"1E39", LexKind::lxVariable},
      {"2E38", LexKind::lxVariable},
      {"1.7E38", LexKind::lxNumber},
      {"1.8E38", LexKind::lxVariable},
      {"1E64", LexKind::lxVariable},
      {"0.00001E40", LexKind::lxNumber},                               // power of ten 35
      {"0.00001E63", LexKind::lxVariable},                             // power 58
      {"1000E35", LexKind::lxNumber},                                  // 1e38
      {"10000E35", LexKind::lxVariable},                               // 1e39
      {"170141183460314489226776631181521715200", LexKind::lxNumber},  // the largest Real6
      {"170141183460314489226776631181521715201", LexKind::lxVariable},
      {"17014118346031448922677663118152171520.1", LexKind::lxVariable},  // digits too many
      {"17014118346031448922677663118152171520E1", LexKind::lxNumber},
      {"17014118346031448922677663118152171521E1", LexKind::lxVariable},
      {"0000000000000000000000000000000000000000001", LexKind::lxNumber},  // zeros lead
      {"." + std::string(74, '0'), LexKind::lxNumber},                     // power -74, reads as 0
      {"." + std::string(75, '0'), LexKind::lxVariable},                   // power -75
      {"." + std::string(73, '0') + "1", LexKind::lxNumber},  // too small: 0, no failure
      {"1E99999999999999999999", LexKind::lxVariable},
      // symbols
      {"PI", LexKind::lxOperation},
      {"SIN", LexKind::lxOperation},
      {"SQRT", LexKind::lxOperation},
      {"TG", LexKind::lxOperation},
      {"(", LexKind::lxOperation},
      {"^", LexKind::lxOperation},
      {"SINX", LexKind::lxVariable},
      {"sin", LexKind::lxVariable},
      // everything else
      {"X", LexKind::lxVariable},
      {"X,Y", LexKind::lxVariable},
      {"=", LexKind::lxVariable},
      {"ALPHABETAXYZ", LexKind::lxVariable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(ClassifyLexToken(c.token), c.kind);
  }
}

}  // namespace
