// The pseudo-random generator behind the constant RANDOM.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "real6/real6.h"

namespace calc {

// Seeds the generator.
void SeedRandom(std::uint32_t seed);
// Seeds the generator from the time of day at `reading` (SeedFromTime), the program's start-up
// seed. The reading becomes a time of day only at the first draw, so that a run that draws none
// never reads the time zone; the seed is the same either way.
void SeedRandomFromClock(con::ClockReading reading);
// The next value of the generator, in [0, 1): seed := seed * 134775813 + 1 (mod 2^32), then
// seed / 2^32, exact in a Real6. Each RANDOM of a scanned text draws one.
r6::Real6 NextRandom();
// The seed made from the time of day: high 16 bits seconds*256+hundredths, low hours*256+minutes.
std::uint32_t SeedFromTime(int hours, int minutes, int seconds, int hundredths);

}  // namespace calc
