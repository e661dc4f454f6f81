// Messages with values in them. A message of the catalogue names its values by number, "{1}" to
// "{9}", so that a translation may put them in its own order:
//
//   FillMessage(MessageText("{1}: cannot read it ({2})"), {path, reason})
//
// and a text kept in a table until it is printed is marked for the catalogue by MessageKey. The
// system's reason for a failure (ReasonText) speaks the same language.
#pragma once

#include <libintl.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "system/messages.h"

namespace con {

// `english` as it is; marks a message that MessageText translates later, where it is printed.
constexpr const char* MessageKey(const char* english) {
  return english;
}

// `pattern` with each "{N}" (N from 1 to the number of `values`) replaced by the Nth value. Any
// other brace stands for itself.
inline std::string FillMessage(std::string_view pattern,
                               std::initializer_list<std::string_view> values) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const char digit = at + 2 < pattern.size() ? pattern[at + 1] : '\0';
    const auto number = static_cast<std::size_t>(digit - '0');
    if (pattern[at] == '{' && digit >= '1' && digit <= '9' && pattern[at + 2] == '}' &&
        number <= values.size()) {
      text += values.begin()[number - 1];
      at += 2;
      continue;
    }
    text += pattern[at];
  }
  return text;
}

// Makes the C library's own texts (strerror's) speak the messages' language from here on: the
// catalogue is opened now, which sets the locale's messages category (and "hu" for a chosen
// Hungarian), unless English is chosen; and the library gives its texts in UTF-8, whatever the
// character type category says.
inline void PrepareReasonTexts() {
  static const char* const kAnyMessage = "reasons";
  (void)MessageText(kAnyMessage);
  bind_textdomain_codeset("libc", "UTF-8");
}

// The C library's text for the error number `error`, in the messages' language.
inline std::string ReasonText(int error) {
  PrepareReasonTexts();
  return std::strerror(error);
}

}  // namespace con
