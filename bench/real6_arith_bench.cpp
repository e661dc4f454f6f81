// Real6 against double and MPFR at 40 bits: dependent chains of add, mul and div (operations in
// pairs that cancel, so that the chain neither grows nor shrinks), the 17-character text and the
// reading of it back, and some of the functions.
#include <benchmark/benchmark.h>
#include <mpfr.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "real6/real6.h"

namespace {

using r6::Real6;

// Every MPFR variable below is created with this precision, so each MPFR result is rounded to 40
// significant bits, against the 53 of a double.
constexpr mpfr_prec_t kBits = 40;

// Pairs of operations per iteration; the "op" counter gives the time of one operation.
constexpr int kPairs = 8;

// Call this after the timed loop, since the iteration count reads as zero before the loop starts.
// Each iteration does 2 * kPairs = 16 operations; the rate flag divides by the elapsed time and
// the invert flag turns that into seconds per operation. So 1000 iterations in 32 microseconds are
// 16000 operations at 2 ns each.
void CountOperations(benchmark::State& state) {
  state.counters["op"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 2 * kPairs,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Takes only the value out of the conversion's result, so an argument that does not convert goes
// unnoticed here.
Real6 Value(double d) {
  return r6::FromDouble(d).value;
}

// ---- Real6 ------------------------------------------------------------------------------------

void BM_Real6Add(benchmark::State& state) {
  Real6 x = Value(1e6);
  const Real6 up = Value(1.25e-6);
  const Real6 down = Value(-1.2e-6);
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      // Each result is an operand of the next call, so the chain times operations that must wait
      // for one another, not ones the processor can overlap.
      x = r6::Add(x, up).value;
      x = r6::Add(x, down).value;
    }
    benchmark::DoNotOptimize(x);
  }
  CountOperations(state);
}

void BM_Real6Mul(benchmark::State& state) {
  Real6 x = Value(1.5);
  // The factors multiply to 1 - 1e-14, so a pair leaves x almost where it was.
  const Real6 a = Value(1.0000001);
  const Real6 b = Value(0.9999999);
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      x = r6::Mul(x, a).value;
      x = r6::Mul(x, b).value;
    }
    benchmark::DoNotOptimize(x);
  }
  CountOperations(state);
}

void BM_Real6Div(benchmark::State& state) {
  Real6 x = Value(1.5);
  const Real6 a = Value(1.0000001);
  const Real6 b = Value(0.9999999);
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      x = r6::Div(x, a).value;
      x = r6::Div(x, b).value;
    }
    benchmark::DoNotOptimize(x);
  }
  CountOperations(state);
}

std::vector<Real6> SampleValues() {
  // The fixed seed gives formatting and parsing the same sample. Signs alternate, and magnitudes
  // run from 1e-30 to just under 1e31.
  std::mt19937_64 rng(5);
  std::vector<Real6> values;
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 1024; ++i) {
    values.push_back(Value((i % 2 ? -1 : 1) * mantissa(rng) * std::pow(10.0, exponent(rng))));
  }
  return values;
}

void BM_Real6FormatScientific(benchmark::State& state) {
  const std::vector<Real6> values = SampleValues();
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask works as a modulo because the sample holds 1024 values, a power of two; change the
    // two together.
    benchmark::DoNotOptimize(r6::FormatScientific(values[i++ & 1023], r6::kScientificWidth));
  }
}

void BM_Real6ParseNumber(benchmark::State& state) {
  // The texts are made before the timed loop, so only the parsing is measured.
  std::vector<std::string> texts;
  for (const Real6& v : SampleValues())
    texts.push_back(r6::FormatScientific(v, r6::kScientificWidth));
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(r6::ParseNumber(texts[i++ & 1023]));
}

// One function over arguments of moderate size, for the cost of the double path.
void RunFunction(benchmark::State& state, r6::Result (*f)(Real6)) {
  std::mt19937_64 rng(9);
  std::uniform_real_distribution<double> argument(-50, 50);
  std::vector<Real6> arguments;
  for (int i = 0; i < 1024; ++i) arguments.push_back(Value(argument(rng)));
  std::size_t i = 0;
  // The call goes through a pointer, and its cost is part of each time.
  for (auto _ : state) benchmark::DoNotOptimize(f(arguments[i++ & 1023]));
}

void BM_Real6Sin(benchmark::State& s) {
  RunFunction(s, r6::Sin);
}
void BM_Real6Exp(benchmark::State& s) {
  RunFunction(s, r6::Exp);
}
void BM_Real6Sqrt(benchmark::State& s) {
  // About half the arguments are negative, so Abs keeps them within the square root's domain; its
  // cost is included.
  RunFunction(s, [](Real6 a) { return r6::Sqrt(r6::Abs(a)); });
}

// ---- double -----------------------------------------------------------------------------------

void BM_DoubleAdd(benchmark::State& state) {
  // A double resolves the 5e-8 left over by each pair, so x creeps up by about 4e-7 per iteration,
  // some 400 over 1e9 iterations, which leaves the cost of an addition unchanged.
  double x = 1e6;
  const double up = 1.25e-6;
  const double down = -1.2e-6;
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      x += up;
      x += down;
    }
    benchmark::DoNotOptimize(x);
  }
  CountOperations(state);
}

void BM_DoubleMul(benchmark::State& state) {
  double x = 1.5;
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      x *= 1.0000001;
      x *= 0.9999999;
    }
    benchmark::DoNotOptimize(x);
  }
  CountOperations(state);
}

void BM_DoubleDiv(benchmark::State& state) {
  double x = 1.5;
  double a = 1.0000001;
  double b = 0.9999999;
  // Hides the divisors' values from the compiler, so that it cannot treat them as known constants
  // and simplify the divisions.
  benchmark::DoNotOptimize(a);
  benchmark::DoNotOptimize(b);
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      x /= a;
      x /= b;
    }
    benchmark::DoNotOptimize(x);
  }
  CountOperations(state);
}

// ---- MPFR at 40 bits ----------------------------------------------------------------------------

using MpfrBinary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// x := op(x, a); x := op(x, b), rounded to nearest-even or, with `away`, ties away from zero.
void RunMpfrChain(benchmark::State& state, MpfrBinary op, double start, double a, double b,
                  bool away) {
  mpfr_t x, t, ma, mb;
  // The argument list is variadic and ends at a null pointer, which must have the type mpfr_ptr;
  // the same holds for mpfr_clears.
  mpfr_inits2(kBits, x, t, ma, mb, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(x, start, MPFR_RNDN);
  mpfr_set_d(ma, a, MPFR_RNDN);
  mpfr_set_d(mb, b, MPFR_RNDN);
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      if (away) {
        // The begin and end macros temporarily alter their variable to settle ties, so it must not
        // also be an input of the operation. The result therefore goes to t and is swapped into x,
        // which exchanges the two without copying digits.
        mpfr_round_nearest_away_begin(t);
        mpfr_round_nearest_away_end(t, op(t, x, ma, MPFR_RNDN));
        mpfr_swap(x, t);
        mpfr_round_nearest_away_begin(t);
        mpfr_round_nearest_away_end(t, op(t, x, mb, MPFR_RNDN));
        mpfr_swap(x, t);
      } else {
        op(x, x, ma, MPFR_RNDN);
        op(x, x, mb, MPFR_RNDN);
      }
    }
    // The digits of x lie in memory that MPFR allocated, so the barrier covers memory as a whole
    // instead of one value.
    benchmark::ClobberMemory();
  }
  mpfr_clears(x, t, ma, mb, static_cast<mpfr_ptr>(nullptr));
  CountOperations(state);
}

void BM_Mpfr40Add(benchmark::State& s) {
  // At 40 bits the spacing of numbers near 1e6 is 2^-20, about 9.5e-7. Adding 1.25e-6 therefore
  // rounds to one step up and adding -1.2e-6 to one step down, which brings x back to exactly 1e6
  // after each pair.
  RunMpfrChain(s, mpfr_add, 1e6, 1.25e-6, -1.2e-6, false);
}
void BM_Mpfr40Mul(benchmark::State& s) {
  RunMpfrChain(s, mpfr_mul, 1.5, 1.0000001, 0.9999999, false);
}
void BM_Mpfr40Div(benchmark::State& s) {
  RunMpfrChain(s, mpfr_div, 1.5, 1.0000001, 0.9999999, false);
}
void BM_Mpfr40AwayAdd(benchmark::State& s) {
  RunMpfrChain(s, mpfr_add, 1e6, 1.25e-6, -1.2e-6, true);
}
void BM_Mpfr40AwayMul(benchmark::State& s) {
  RunMpfrChain(s, mpfr_mul, 1.5, 1.0000001, 0.9999999, true);
}
void BM_Mpfr40AwayDiv(benchmark::State& s) {
  RunMpfrChain(s, mpfr_div, 1.5, 1.0000001, 0.9999999, true);
}

// Registered by operation, so that the report lists the rival number types next to each other.
BENCHMARK(BM_DoubleAdd);
BENCHMARK(BM_Real6Add);
BENCHMARK(BM_Mpfr40Add);
BENCHMARK(BM_Mpfr40AwayAdd);
BENCHMARK(BM_DoubleMul);
BENCHMARK(BM_Real6Mul);
BENCHMARK(BM_Mpfr40Mul);
BENCHMARK(BM_Mpfr40AwayMul);
BENCHMARK(BM_DoubleDiv);
BENCHMARK(BM_Real6Div);
BENCHMARK(BM_Mpfr40Div);
BENCHMARK(BM_Mpfr40AwayDiv);
BENCHMARK(BM_Real6FormatScientific);
BENCHMARK(BM_Real6ParseNumber);
BENCHMARK(BM_Real6Sin);
BENCHMARK(BM_Real6Exp);
BENCHMARK(BM_Real6Sqrt);

}  // namespace

BENCHMARK_MAIN();
