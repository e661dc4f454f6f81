// The bare loop beside the calculator's whole-process tabulation: the 800 points of
// sin(x)*exp(-x/10)+sqrt(abs(x)) from 0 to 10 in double, x and f(x) printed with printf.
#include <cmath>
#include <cstdio>

int main() {
  constexpr int kPoints = 800;
  const double step = 10.0 / (kPoints - 1);
  double x = 0;
  for (int i = 0; i < kPoints; ++i) {
    const double y = std::sin(x) * std::exp(-x / 10) + std::sqrt(std::fabs(x));
    std::printf("%17.10E\n%17.10E\n", x, y);
    x += step;
  }
  return 0;
}
