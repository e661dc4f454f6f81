// The pseudo-random generator behind the constant RANDOM.
#pragma once

#include <cstdint>

#include "real6/real6.h"

namespace calc {

// Seeds the generator; the program does it once at start-up.
void SeedRandom(std::uint32_t seed);
// The next value of the generator, in [0, 1): seed := seed * 134775813 + 1 (mod 2^32), then
// seed / 2^32, exact in a Real6. Each RANDOM of a scanned text draws one.
r6::Real6 NextRandom();
// The seed made from the time of day: high 16 bits seconds*256+hundredths, low hours*256+minutes.
std::uint32_t SeedFromTime(int hours, int minutes, int seconds, int hundredths);

}  // namespace calc
