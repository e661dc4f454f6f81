#include <cstdio>

int main() {
  std::fputs("exprlex is not built yet.\n", stderr);
  return 1;
}
