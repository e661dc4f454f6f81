// Built by the compiler alone, once per fault: each FAULT_ macro puts one text in that cannot be
// converted, and the build must fail naming the reason; with FAULT_NONE the file builds.
#include "console/page_text.h"

static_assert(con::Cp437<"Hibás kifejezés: ô û ═">.size() == 22);
static_assert(con::Cp852<"Üssön le egy billentyűt!">.size() == 24);
static_assert(con::Cp437Text<"eredmény:=", "result:=">::kEnglish.size() == 8);
static_assert(con::Cp437Text<"tartomány", "interval range", 20>::kRoom == 20);

#if defined(FAULT_MISSING_CHARACTER)
constexpr std::string_view kText = con::Cp437<"kitevőjű">;  // code page 437 has no ő
#elif defined(FAULT_MISSING_BOX_CHARACTER)
constexpr char kCorner = con::Cp852Char<"╒">;  // code page 852 has no single-double corners
#elif defined(FAULT_INVALID_UTF8)
constexpr std::string_view kText = con::Cp852<"a\xED\xA0\x80">;
#elif defined(FAULT_ENGLISH_TOO_LONG)
using TooLong = con::Cp437Text<"Kezdet:", "Start value:">;  // 12 characters where 7 stand
constexpr std::size_t kRoom = TooLong::kRoom;
#elif defined(FAULT_TWO_CHARACTERS)
constexpr char kCorner = con::Cp437Char<"╔═">;
#endif

int main() {}
