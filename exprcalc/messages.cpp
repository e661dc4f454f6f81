// The texts of the checker's error codes, in code page 437 bytes (a0 = á, 82 = é, a1 = í,
// a2 = ó, 81 = ü, 93 = ő). Adjacent literals keep a hexadecimal escape from swallowing a
// following letter a..f.
#include <array>
#include <string_view>

#include "exprcalc/scanner.h"

namespace calc {

namespace {

constexpr std::array<std::string_view, kErrorCount> kErrorMessages{{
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

}  // namespace

std::string_view ErrorMessage(int errorCode) {
  if (errorCode < 0 || errorCode >= kErrorCount) return {};
  return kErrorMessages[static_cast<std::size_t>(errorCode)];
}

}  // namespace calc
