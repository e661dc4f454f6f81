// The messages of the error codes, as code page 437 bytes.
#include "exprcalc/error_code.h"

#include <array>

#include "console/page_text.h"

namespace calc {

namespace {

// Indexed by ErrorCode.
constexpr std::array<std::string_view, kErrorCodeCount> kErrorMessages{{
    con::Cp437<"Ez egy üres kifejezés!">,
    con::Cp437<"Nem megengedett jel van a kifejezésben!">,
    con::Cp437<"Nem jó alakban adta meg a számot!">,
    con::Cp437<"Nem jó helyen áll a szám!">,
    con::Cp437<"Nem jó helyen all a \"-\"!">,
    con::Cp437<"Rossz helyen áll az operátor!">,
    con::Cp437<"Csak egy operandusa van az operátornak!">,
    con::Cp437<"Nem jó helyen áll a függvény!">,
    con::Cp437<"Rossz helyen áll a paraméter!">,
    con::Cp437<"Rossz helyen van a nyitó zarojel!">,
    con::Cp437<"Egy csukó zárójelnek nincs nyitó párja!">,
    con::Cp437<"Nem jó helyen van a csukó zárójel!">,
    con::Cp437<"Nincsnek párban a zárójelek!">,
    con::Cp437<"Operátorra nem végzôdhet egy kifejezés!">,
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
