// In-process tests that read messages read them in English, whatever the locale the tests were
// started in: the catalogue is opened at the first message, after this has pinned the locale.
#pragma once

#include <cstdlib>

namespace testsupport {

// Sets LC_ALL to C.UTF-8 and unsets LANGUAGE; true. A test file calls it from a static
// initialiser, before any test runs.
inline bool PinEnglishMessages() {
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("LANGUAGE");
  return true;
}

}  // namespace testsupport
