// The messages of the error codes in both languages, as code page 437 bytes.
#include "exprcalc/error_code.h"

#include <array>

#include "console/page_text.h"

namespace calc {

namespace {

// Indexed by ErrorCode.
constexpr std::array<con::TextPair, kErrorCodeCount> kErrorMessages{{
    con::Cp437Pair<"Ez egy üres kifejezés!", "Empty expression!">,
    con::Cp437Pair<"Nem megengedett jel van a kifejezésben!",
                   "The expression has a forbidden sign!">,
    con::Cp437Pair<"Nem jó alakban adta meg a számot!", "The number is malformed!">,
    con::Cp437Pair<"Nem jó helyen áll a szám!", "A number out of place!">,
    con::Cp437Pair<"Nem jó helyen all a \"-\"!", "A \"-\" out of place!">,
    con::Cp437Pair<"Rossz helyen áll az operátor!", "An operator out of place!">,
    con::Cp437Pair<"Csak egy operandusa van az operátornak!", "An operator has only one operand!">,
    con::Cp437Pair<"Nem jó helyen áll a függvény!", "A function out of place!">,
    con::Cp437Pair<"Rossz helyen áll a paraméter!", "A parameter out of place!">,
    con::Cp437Pair<"Rossz helyen van a nyitó zarojel!", "An opening parenthesis misplaced!">,
    con::Cp437Pair<"Egy csukó zárójelnek nincs nyitó párja!",
                   "A closing parenthesis lacks its pair!">,
    con::Cp437Pair<"Nem jó helyen van a csukó zárójel!", "A closing parenthesis misplaced!">,
    con::Cp437Pair<"Nincsnek párban a zárójelek!", "Unbalanced parentheses!">,
    con::Cp437Pair<"Operátorra nem végzôdhet egy kifejezés!",
                   "No expression may end in an operator!">,
}};

// The codes run from 0 without gaps, so the last one, 13, plus 1 must give the 14 rows of the
// table. A code added at the end needs kErrorCodeCount raised and a row appended in the same
// place; this compares only the count, not the order of the rows.
static_assert(static_cast<std::size_t>(ErrorCode::ecEndsWithOperator) + 1 == kErrorCodeCount,
              "one message per error code, the last code last");

// Runs at compile time. A row left out of the table still compiles as an empty last pair, and the
// tests for empty texts are what reject it.
constexpr bool MessagesFitTheirLimit() {
  for (const con::TextPair& message : kErrorMessages) {
    // The size counts code page 437 bytes, one per character, so an accented letter counts once:
    // 50 passes, 51 fails.
    if (message.hungarian.empty() || message.hungarian.size() > 50) return false;
    if (message.english.empty()) return false;
  }
  return true;
}
static_assert(MessagesFitTheirLimit(), "every message is there and holds at most 50 characters");

}  // namespace

// The code is the row index, unchecked at run time, so it must be a declared enumerator:
// ecMisplacedMinus, 4, picks the fifth row.
std::string_view ErrorMessage(ErrorCode code, con::Language language) {
  return kErrorMessages[static_cast<std::size_t>(code)].In(language);
}

std::string_view ErrorMessage(ErrorCode code) {
  return ErrorMessage(code, con::ScreenLanguage());
}

}  // namespace calc
