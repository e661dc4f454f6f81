// The reading of the two largest work files from memory: an 800-point interval (1601 lines) and a
// 30 x 30 grid (902 lines), made in the calculator's form. Every value line is checked to be the
// writer's text of its number, so the time per value is what the reading costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "workfile/reader.h"
#include "workfile/writer.h"

namespace {

void AppendValue(calc::WorkFileText& text, double number) {
  text.AppendNumber(r6::MakeDecimalDigits(r6::FromDouble(number).value));
}

// The curve of the exprplot benchmarks, sin(x) * exp(-x / 10) + sqrt(|x|) over 0..10.
std::string IntervalFile() {
  constexpr int kPoints = plot::kMaxIntervalPoints;
  calc::WorkFileText text;
  text.Reserve(1 + 2 * kPoints);
  text.AppendLine(std::to_string(kPoints));
  for (int k = 0; k < kPoints; ++k) {
    const double x = 10.0 * k / (kPoints - 1);
    AppendValue(text, x);
    AppendValue(text, std::sin(x) * std::exp(-x / 10) + std::sqrt(std::fabs(x)));
  }
  return std::string(text.Bytes());
}

// sin(x) * cos(y) over -3.1416..3.1416 on both axes.
std::string GridFile() {
  constexpr int kPoints = plot::kMaxGridPoints;
  calc::WorkFileText text;
  text.Reserve(2 + kPoints * kPoints);
  text.AppendLine(std::to_string(kPoints));
  text.AppendLine(std::to_string(kPoints));
  const auto at = [](int k) { return -3.1416 + 6.2832 * k / (kPoints - 1); };
  for (int j = 0; j < kPoints; ++j) {
    for (int i = 0; i < kPoints; ++i) AppendValue(text, std::sin(at(i)) * std::cos(at(j)));
  }
  return std::string(text.Bytes());
}

void Read(benchmark::State& state, const std::string& bytes, const char* name) {
  for (auto _ : state) {
    const plot::ReadOutcome outcome = plot::ParseWorkFile(bytes, name);
    if (!outcome.ok) std::abort();
    benchmark::DoNotOptimize(outcome.data.numbers.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(bytes.size() / 19));
}

void BM_ReadInterval800(benchmark::State& state) {
  static const std::string bytes = IntervalFile();
  Read(state, bytes, "munka1.tmp");
}
BENCHMARK(BM_ReadInterval800);

void BM_ReadGrid30x30(benchmark::State& state) {
  static const std::string bytes = GridFile();
  Read(state, bytes, "munka2.tmp");
}
BENCHMARK(BM_ReadGrid30x30);

}  // namespace
BENCHMARK_MAIN();
