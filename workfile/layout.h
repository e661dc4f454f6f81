// The work files the calculator writes and exprplot reads, in the current directory.
//
// "munka1.tmp" (a tabulated interval): line 1 the count of points; then x and f(x) of each point
// in turn, one value a line. "munka2.tmp" (a grid): lines 1 and 2 the counts of grid points along
// X and along Y; then the values, X running fastest. Counts are plain whole numbers, values are in
// the 17-character scientific form; every line ends in CR LF.
#pragma once

#include <cstdint>

#include "real6/real6.h"

namespace workfile {

inline constexpr const char* kIntervalFileName = "munka1.tmp";
inline constexpr const char* kGridFileName = "munka2.tmp";

// The most points of an interval, and of each axis of a grid; every count is at least kMinPoints.
inline constexpr std::uint16_t kMaxIntervalPoints = 800;
inline constexpr std::uint16_t kMaxGridPoints = 30;
inline constexpr std::uint16_t kMinPoints = 2;
// The width of a value's text.
inline constexpr int kValueWidth = r6::kScientificWidth;

}  // namespace workfile
