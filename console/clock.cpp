// The clock: its readings and the local time of day. Apart from the rest of the facade, so that
// a program that only computes (the calculator's pipeline seeds RANDOM from the clock) links no
// screen.
#include <sys/time.h>

#include <ctime>

#include "console/console.h"

namespace con {

ClockReading ReadClock() {
  timeval now{};
  gettimeofday(&now, nullptr);
  return {now.tv_sec, static_cast<std::int32_t>(now.tv_usec)};
}

TimeOfDay TimeOfDayAt(ClockReading reading) {
  const auto seconds = static_cast<std::time_t>(reading.seconds);
  std::tm local{};
  localtime_r(&seconds, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, reading.microseconds / 10000};
}

TimeOfDay TimeOfDayNow() {
  return TimeOfDayAt(ReadClock());
}

}  // namespace con
