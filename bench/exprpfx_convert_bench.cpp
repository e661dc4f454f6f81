// The conversion of a token file to Polish form, file to file, for token files of 10^5, 10^6 and
// 4 * 10^6 lines made here; the time per line should stay flat (linear time), and 10^6 lines
// should take well under a second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/testing.h"
#include "exprlex/stage_shared.h"
#include "exprpfx/convert.h"

namespace {

// One balanced stretch of an expression, as exprlex writes it: parentheses, functions, all the
// operators, numbers and variables.
constexpr std::array<std::string_view, 20> kTokenLines{
    "2 SIN",   "2 (", "1 X",         "2 )", "2 +", "0 2", "2 *", "2 PI",   "2 -", "2 (",
    "1 ALPHA", "2 +", "0 3.1415926", "2 )", "2 ^", "0 2", "2 /", "2 SQRT", "1 Y", "2 +"};

class TokenFiles {
 public:
  explicit TokenFiles(std::size_t lines) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pfxbench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    con::TextFile file(TokenFile());
    if (!file.CreateForWriting()) std::abort();
    for (std::size_t i = 0; i < lines; ++i) {
      if (!file.WriteLine(kTokenLines[i % kTokenLines.size()])) std::abort();
    }
    if (!file.WriteLine("0 1") || !file.Close()) std::abort();
  }
  ~TokenFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string TokenFile() const { return dir_ + "/" + exprlex::kTokenFileName; }
  std::string PolishFile() const { return dir_ + "/" + exprlex::kPolishFileName; }

 private:
  std::string dir_;
};

void BM_ConvertTokenFile(benchmark::State& state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  const TokenFiles files(lines);
  for (auto _ : state) {
    con::TextFile tokenFile(files.TokenFile());
    exprlex::OutputFile polishFile;
    if (!tokenFile.OpenForReading() || !polishFile.Open(files.PolishFile())) std::abort();
    exprpfx::ConvertTokenFile(tokenFile, polishFile);
    if (!tokenFile.Close() || !polishFile.Close()) std::abort();
  }
  state.SetComplexityN(state.range(0));
  state.counters["per_line"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

BENCHMARK(BM_ConvertTokenFile)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(4'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
  // The conversion's writes fail as run-time errors, which need a started console.
  con::StartInProcess(con::CodePage::cp852, "");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
