// The messages of the error codes, in code page 437 bytes (a0 = á, 82 = é, a1 = í, a2 = ó,
// 81 = ü, 93 = ő). Adjacent literals keep a hexadecimal escape from swallowing a following letter
// a..f.
#include "exprcalc/error_code.h"

#include <array>

namespace calc {

namespace {

// Indexed by ErrorCode.
constexpr std::array<std::string_view, kErrorCodeCount> kErrorMessages{{
    "Ez egy \x81res kifejez\x82s!",
    "Nem megengedett jel van a kifejez\x82sben!",
    "Nem j\xA2 alakban adta meg a sz\xA0mot!",
    "Nem j\xA2 helyen \xA0ll a sz\xA0m!",
    "Nem j\xA2 helyen all a \"-\"!",
    "Rossz helyen \xA0ll az oper\xA0tor!",
    "Csak egy operandusa van az oper\xA0tornak!",
    "Nem j\xA2 helyen \xA0ll a f\x81ggv\x82ny!",
    "Rossz helyen \xA0ll a param\x82ter!",
    "Rossz helyen van a nyit\xA2 zarojel!",
    "Egy csuk\xA2 z\xA0r\xA2jelnek nincs nyit\xA2 p\xA0rja!",
    "Nem j\xA2 helyen van a csuk\xA2 z\xA0r\xA2jel!",
    "Nincsnek p\xA0rban a z\xA0r\xA2jelek!",
    "Oper\xA0torra nem v\x82gz\x93"
    "dhet egy kifejez\x82s!",
}};

static_assert(static_cast<std::size_t>(ErrorCode::ecEndsWithOperator) + 1 == kErrorCodeCount,
              "one message per error code, the last code last");

constexpr bool MessagesFitTheirLimit() {
  for (const std::string_view message : kErrorMessages) {
    if (message.empty() || message.size() > 50) return false;
  }
  return true;
}
static_assert(MessagesFitTheirLimit(), "every message is there and holds at most 50 characters");

}  // namespace

std::string_view ErrorMessage(ErrorCode code) {
  return kErrorMessages[static_cast<std::size_t>(code)];
}

}  // namespace calc
