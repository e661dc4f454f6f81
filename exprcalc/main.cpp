#include <cstdio>

int main() {
  std::fputs("exprcalc is not built yet.\n", stderr);
  return 1;
}
