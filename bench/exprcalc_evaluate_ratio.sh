#!/usr/bin/env bash
# Evaluate per point against the same Polish form in double (bench/exprcalc_evaluate_bench.cpp),
# as ratios from one interleaved run: REPETITIONS rounds (default 41), each running the four
# benchmarks once in a shuffled order, pinned to one processor (CPU, default 2) so that a loaded
# machine moves both sides of a round alike. Prints per formula the median of the per-round
# ratios Real6 / double with their quartiles (goal: at most 1.5x), and, when valgrind is there,
# the instructions per point of each side as callgrind counts them (repeatable under any load).
#
#   bench/exprcalc_evaluate_ratio.sh [BUILD]
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
bench="$build/bench/exprcalc_evaluate_bench"
repetitions=${REPETITIONS:-41}
cpu=${CPU:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

taskset -c "$cpu" "$bench" --benchmark_filter='^Bench(Real6|Double)/(polynomial|functions)$' \
  --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_min_time=0.05 \
  --benchmark_format=json > "$work/times.json" 2> /dev/null
python3 - "$work/times.json" <<'PY'
import json, statistics, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"]
time = {(b["run_name"], b["repetition_index"]): b["real_time"] for b in runs}
for formula in ("polynomial", "functions"):
    ratios = sorted(time[("BenchReal6/" + formula, k)] / time[("BenchDouble/" + formula, k)]
                    for (name, k) in time if name == "BenchReal6/" + formula)
    q = statistics.quantiles(ratios, n=4)
    real6 = statistics.median(t for (n, k), t in time.items() if n == "BenchReal6/" + formula)
    double = statistics.median(t for (n, k), t in time.items() if n == "BenchDouble/" + formula)
    print(f"{formula:10s} Real6 / double {statistics.median(ratios):.2f}x by rounds"
          f" (quartiles {q[0]:.2f}-{q[2]:.2f}, {len(ratios)} rounds); medians {real6:.1f} ns"
          f" and {double:.1f} ns (goal: at most 1.5x)")
PY

command -v valgrind > /dev/null || exit 0
# Instructions per point: the difference of a short and a long run of fixed lengths, divided by
# the difference of their points, so that the start-up and the set-up cancel out.
count() {  # benchmark name -> instructions
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$bench" --benchmark_filter="^$1/iterations:" \
    > /dev/null 2> "$work/log"
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}
for formula in polynomial functions; do
  line="$formula"
  for side in Real6 Double; do
    short=$(count "Bench$side/${formula}_short")
    long=$(count "Bench$side/${formula}_long")
    line+=$(awk -v a="$short" -v b="$long" -v s="$side" 'BEGIN { printf "  %s %.0f", s, (b - a) / (60000 - 10000) }')
  done
  echo "$line instructions per point (callgrind)"
done
