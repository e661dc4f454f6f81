// Throughput of the screen model: lines written through a scrolling window, and headless dumps.
#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "console/page_text.h"
#include "console/testing.h"

namespace {

// 800 lines through the framed window, as a long tabulation writes them.
void BM_ScrollEightHundredLines(benchmark::State& state) {
  const std::string line = "  1.0000000000E+00   2.7182818285E+00";
  for (auto _ : state) {
    con::StartInProcess(con::CodePage::cp437, "");
    con::SetWindow(2, 2, 79, 23);
    for (int i = 0; i < 800; ++i) con::Output().WriteLine(line);
    benchmark::DoNotOptimize(con::Cells());
  }
}
BENCHMARK(BM_ScrollEightHundredLines);

// One ReadKeyCode wait: the dump of a full screen.
void BM_DumpAtReadKey(benchmark::State& state) {
  const std::string keys(4000, 'k');
  con::StartInProcess(con::CodePage::cp852, keys);
  con::WriteLayer(std::string(2000, con::Cp852Char<"═">));
  for (auto _ : state) {
    benchmark::DoNotOptimize(con::ReadKeyCode());
  }
}
BENCHMARK(BM_DumpAtReadKey)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
