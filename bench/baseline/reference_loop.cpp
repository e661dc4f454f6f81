// The reference beside the calculator's whole-process tabulation: the 800 points of
// sin(x)*exp(-x/10)+sqrt(abs(x)) from 0 to 10 in double, x summed step by step as the calculator
// sums it, written as the calculator writes its work file: "800", then x and f(x) per point in
// "% .10E" form, each line ended with CR LF, in one buffer, replacing munka1.tmp in the current
// directory through the console library's safe writing (the same temporary file, mode and owner,
// write, file sync, link and rename, directory sync as the calculator's).
#include <cmath>
#include <cstdio>
#include <string>

#include "system/safe_write.h"

int main() {
  constexpr int kPoints = 800;
  constexpr std::size_t kLineBytes = 17 + 2;
  const double step = 10.0 / (kPoints - 1);
  std::string bytes;
  bytes.reserve(8 + 2 * kPoints * kLineBytes);
  bytes += "800\r\n";
  char line[32];
  double x = 0;
  for (int i = 0; i < kPoints; ++i) {
    const double y = std::sin(x) * std::exp(-x / 10) + std::sqrt(std::fabs(x));
    bytes.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "% .10E\r\n", x)));
    bytes.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "% .10E\r\n", y)));
    x += step;
  }
  std::string reason;
  if (!con::WriteFileSafely("munka1.tmp", bytes, &reason)) {
    std::fprintf(stderr, "reference_loop: cannot write munka1.tmp: %s\n", reason.c_str());
    return 1;
  }
  return 0;
}
