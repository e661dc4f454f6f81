// Evaluate per point, beside the same Polish form evaluated in double in the same run: the
// overhead of Real6 and of the evaluator over plain floating point.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>

#include "exprcalc/evaluate.h"
#include "exprcalc/pipeline.h"

namespace {

constexpr const char* kPolynomial = "X*X*3-X/7+2*X-1";
constexpr const char* kFunctions = "SIN(X)*EXP(-X/10)+SQRT(ABS(X))";
constexpr std::size_t kPoints = 1024;

calc::Formula FormulaOf(const char* text) {
  return calc::CompileExpression(text).formula;
}

// Points spread over [-10, 10).
std::array<double, kPoints> Points() {
  std::array<double, kPoints> points{};
  for (std::size_t i = 0; i < kPoints; ++i)
    points[i] = -10.0 + 20.0 * static_cast<double>(i) / kPoints;
  return points;
}

// The same Polish form as a double program: the op codes with their numbers made double once.
struct DoubleStep {
  calc::OpCode op;
  double value;
};
struct DoubleProgram {
  std::array<DoubleStep, calc::kMaxTokens> steps{};
  std::size_t count = 0;
};

DoubleProgram DoubleProgramOf(const calc::Formula& formula) {
  DoubleProgram program;
  for (std::size_t i = 0; i < formula.polish.count; ++i) {
    const calc::Token& token = formula.polish.items[i];
    program.steps[program.count++] = {token.op, r6::ToDouble(token.value)};
  }
  return program;
}

// The same walk as Evaluate, in double, with the top of the stack held apart as there. Not
// inlined, as Evaluate is not: each side pays one call per point, and neither has its walk
// compiled into the benchmark's loop. The speed of such a walk depends on where its code falls
// (the same instructions run a third and more slower or faster for a shift of a few dozen
// bytes), so it is built in kPlaces copies that the linker lays out one after the other, each at
// another offset; the ratio takes the fastest, so that no unlucky placement of the double walk
// flatters Evaluate. noipa keeps the copies apart (no folding of identical functions).
constexpr int kPlaces = 4;
template <int kPlace>
[[gnu::noipa]] double EvaluateDouble(const DoubleProgram& program, double x, double y) {
  // Copy k lies 16 * k bytes further on behind a jump over that many unused bytes.
#if defined(__x86_64__)
  if constexpr (kPlace > 0) asm volatile("jmp 1f\n.skip %c0, 0x90\n1:" : : "i"(16 * kPlace));
#endif
  double below[calc::kMaxTokens + 1];
  double top = 0;
  std::size_t depth = 0;
  for (std::size_t i = 0; i < program.count; ++i) {
    const DoubleStep& step = program.steps[i];
    switch (step.op) {
      case calc::OpCode::opNumber:
        below[depth++] = top;
        top = step.value;
        break;
      case calc::OpCode::opVarX:
        below[depth++] = top;
        top = x;
        break;
      case calc::OpCode::opVarY:
        below[depth++] = top;
        top = y;
        break;
      case calc::OpCode::opAdd:
        top = below[--depth] + top;
        break;
      case calc::OpCode::opSub:
        top = below[--depth] - top;
        break;
      case calc::OpCode::opMul:
        top = below[--depth] * top;
        break;
      case calc::OpCode::opDiv:
        top = below[--depth] / top;
        break;
      case calc::OpCode::opNegate:
        top = -top;
        break;
      case calc::OpCode::opAbs:
        top = std::fabs(top);
        break;
      case calc::OpCode::opSin:
        top = std::sin(top);
        break;
      case calc::OpCode::opExp:
        top = std::exp(top);
        break;
      case calc::OpCode::opSqrt:
        top = std::sqrt(top);
        break;
      default:
        return 0;
    }
  }
  return top;
}

void BenchReal6(benchmark::State& state, const char* text) {
  const calc::Formula formula = FormulaOf(text);
  std::array<r6::Real6, kPoints> points{};
  const std::array<double, kPoints> doubles = Points();
  for (std::size_t i = 0; i < kPoints; ++i) points[i] = r6::FromDouble(doubles[i]).value;
  const r6::Real6 y = r6::FromInteger(0);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(calc::Evaluate(formula, points[i], y));
    i = (i + 1) % kPoints;
  }
  state.SetItemsProcessed(state.iterations());
}

template <int kPlace>
void BenchDoubleAt(benchmark::State& state, const char* text) {
  const DoubleProgram program = DoubleProgramOf(FormulaOf(text));
  const std::array<double, kPoints> points = Points();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EvaluateDouble<kPlace>(program, points[i], 0.0));
    i = (i + 1) % kPoints;
  }
  state.SetItemsProcessed(state.iterations());
}

// One benchmark per copy of the double walk: BenchDouble0..BenchDouble3.
void BenchDouble0(benchmark::State& state, const char* text) {
  BenchDoubleAt<0>(state, text);
}
void BenchDouble1(benchmark::State& state, const char* text) {
  BenchDoubleAt<1>(state, text);
}
void BenchDouble2(benchmark::State& state, const char* text) {
  BenchDoubleAt<2>(state, text);
}
void BenchDouble3(benchmark::State& state, const char* text) {
  BenchDoubleAt<3>(state, text);
}

BENCHMARK_CAPTURE(BenchReal6, polynomial, kPolynomial);
BENCHMARK_CAPTURE(BenchReal6, functions, kFunctions);
BENCHMARK_CAPTURE(BenchDouble0, polynomial, kPolynomial);
BENCHMARK_CAPTURE(BenchDouble0, functions, kFunctions);
BENCHMARK_CAPTURE(BenchDouble1, polynomial, kPolynomial);
BENCHMARK_CAPTURE(BenchDouble1, functions, kFunctions);
BENCHMARK_CAPTURE(BenchDouble2, polynomial, kPolynomial);
BENCHMARK_CAPTURE(BenchDouble2, functions, kFunctions);
BENCHMARK_CAPTURE(BenchDouble3, polynomial, kPolynomial);
BENCHMARK_CAPTURE(BenchDouble3, functions, kFunctions);
static_assert(kPlaces == 4, "one pair of benchmarks per copy of the double walk");

// Fixed numbers of points, for instruction counts under callgrind
// (bench/exprcalc_evaluate_ratio.sh): the difference of a short and a long run is the cost of the
// points alone.
constexpr int kShortRun = 10000;
constexpr int kLongRun = 60000;
BENCHMARK_CAPTURE(BenchReal6, polynomial_short, kPolynomial)->Iterations(kShortRun);
BENCHMARK_CAPTURE(BenchReal6, polynomial_long, kPolynomial)->Iterations(kLongRun);
BENCHMARK_CAPTURE(BenchDouble0, polynomial_short, kPolynomial)->Iterations(kShortRun);
BENCHMARK_CAPTURE(BenchDouble0, polynomial_long, kPolynomial)->Iterations(kLongRun);
BENCHMARK_CAPTURE(BenchReal6, functions_short, kFunctions)->Iterations(kShortRun);
BENCHMARK_CAPTURE(BenchReal6, functions_long, kFunctions)->Iterations(kLongRun);
BENCHMARK_CAPTURE(BenchDouble0, functions_short, kFunctions)->Iterations(kShortRun);
BENCHMARK_CAPTURE(BenchDouble0, functions_long, kFunctions)->Iterations(kLongRun);

}  // namespace

BENCHMARK_MAIN();
