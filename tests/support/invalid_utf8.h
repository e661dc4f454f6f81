// The invalid UTF-8 every reader must judge alike: each row's bytes, the fault the decoder finds
// and the 1-based byte where it starts. The keys, exprcalc -e and exprplot --title are tested
// with the same rows.
#pragma once

#include <cstddef>

#include "console/codepage.h"

namespace testsupport {

struct InvalidUtf8Case {
  const char* name;
  const char* text;
  con::Utf8Fault fault;
  std::size_t byte;  // 1-based
};

inline constexpr InvalidUtf8Case kInvalidUtf8Cases[] = {
    {"overlong in two bytes", "1+\xC0\xAF", con::Utf8Fault::ufOverlong, 3},
    {"overlong in three bytes", "1+\xE0\x80\xAF", con::Utf8Fault::ufOverlong, 3},
    {"overlong in four bytes", "1+\xF0\x82\x82\xAC", con::Utf8Fault::ufOverlong, 3},
    {"a high surrogate", "1+\xED\xA0\x80", con::Utf8Fault::ufSurrogate, 3},
    {"a low surrogate", "\xED\xBF\xBF+1", con::Utf8Fault::ufSurrogate, 1},
    {"truncated at the end", "1+\xE2\x82", con::Utf8Fault::ufTruncated, 3},
    {"truncated by a letter", "1+\xC3z", con::Utf8Fault::ufTruncated, 3},
    {"truncated four-byte form", "\xF0\x9F\x93+1", con::Utf8Fault::ufTruncated, 1},
    {"just above U+10FFFF", "1+\xF4\x90\x80\x80", con::Utf8Fault::ufBeyondUnicode, 3},
    {"a lead past U+10FFFF", "1+\xF7\xBF\xBF\xBF", con::Utf8Fault::ufBeyondUnicode, 3},
    {"a lone continuation byte", "1+\x80", con::Utf8Fault::ufStrayByte, 3},
    {"a byte that never occurs", "1+\xFF", con::Utf8Fault::ufStrayByte, 3},
};

}  // namespace testsupport
