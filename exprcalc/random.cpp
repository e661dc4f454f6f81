// The pseudo-random generator behind the constant RANDOM: a 32-bit linear congruential
// generator whose seed lives for the whole run.
#include "exprcalc/random.h"

#include <optional>

namespace calc {

namespace {
std::uint32_t randomSeed = 0;
// The clock reading the seed is still to be made from, until the first draw.
std::optional<con::ClockReading> seedClock;
}  // namespace

void SeedRandom(std::uint32_t seed) {
  randomSeed = seed;
  seedClock.reset();
}

void SeedRandomFromClock(con::ClockReading reading) {
  seedClock = reading;
}

std::uint32_t SeedFromTime(int hours, int minutes, int seconds, int hundredths) {
  const auto high = static_cast<std::uint32_t>(seconds * 256 + hundredths) & 0xFFFFu;
  const auto low = static_cast<std::uint32_t>(hours * 256 + minutes) & 0xFFFFu;
  return high << 16 | low;
}

// The seed has 32 bits and a Real6 40, so seed / 2^32 is exact: the division by a power of two
// only lowers the exponent.
r6::Real6 NextRandom() {
  if (seedClock) {
    const con::TimeOfDay time = con::TimeOfDayAt(*seedClock);
    SeedRandom(SeedFromTime(time.hours, time.minutes, time.seconds, time.hundredths));
  }
  randomSeed = randomSeed * 134775813u + 1u;
  const r6::Real6 whole = r6::FromInteger(randomSeed);
  return r6::Div(whole, r6::FromInteger(std::int64_t{1} << 32)).value;
}

}  // namespace calc
