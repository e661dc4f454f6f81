#include <cstdio>

int main() {
  std::fputs("exprpfx is not built yet.\n", stderr);
  return 1;
}
