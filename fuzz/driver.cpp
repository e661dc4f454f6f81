// Stand-alone driver for the fuzz targets when libFuzzer is not in the build: feeds the target
// the files named on the command line, or else a fixed number of pseudo-random inputs (a fixed
// seed, so a failure repeats), mixing raw bytes with printable text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr char kAlphabet[] = "0123456789.+-*/^()~ XYxyABCEPIeSNOQRTLGFUDM,=\t$";

std::vector<std::uint8_t> MakeInput(std::mt19937& rng) {
  std::uniform_int_distribution<int> lengthDist(0, 160);
  std::uniform_int_distribution<int> modeDist(0, 3);
  std::uniform_int_distribution<int> byteDist(0, 255);
  std::uniform_int_distribution<int> charDist(0, sizeof kAlphabet - 2);
  std::vector<std::uint8_t> input(lengthDist(rng));
  const bool raw = modeDist(rng) == 0;
  for (auto& byte : input) {
    byte = raw ? static_cast<std::uint8_t>(byteDist(rng))
               : static_cast<std::uint8_t>(kAlphabet[charDist(rng)]);
  }
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 10000;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--runs=", 7) == 0) {
      runs = std::strtol(argv[i] + 7, nullptr, 10);
    } else {
      files.emplace_back(argv[i]);
    }
  }
  for (const auto& name : files) {
    std::ifstream in(name, std::ios::binary);
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(data.data(), data.size());
  }
  if (!files.empty()) return 0;
  std::mt19937 rng(20261222);
  for (long i = 0; i < runs; ++i) {
    const auto input = MakeInput(rng);
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  return 0;
}
