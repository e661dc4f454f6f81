#!/usr/bin/env bash
# Evaluate per point against the same Polish form in double (bench/exprcalc_evaluate_bench.cpp),
# as ratios from interleaved runs: PROCESSES runs of the benchmark program (default 9), each of
# REPETITIONS rounds (default 9) that run the benchmarks once in a shuffled order, pinned to one
# processor (CPU, default 2) so that a loaded machine moves both sides of a round alike. The
# double side of a round is the fastest of the copies of the double walk, each placed at another
# offset (BenchDouble0..3): the speed of both walks depends on where their code and the stack
# fall, by a third and more for the same instructions, and no unlucky placement of the double
# walk is to flatter Evaluate; each run is a new process, which draws the stack's placement anew.
# Prints per formula the median of all per-round ratios Real6 / double with their quartiles
# (goal: at most 1.5x) and the range of the processes' medians, and, when valgrind is there, the
# instructions per point of each side as callgrind counts them (repeatable under any load and
# placement).
#
#   bench/exprcalc_evaluate_ratio.sh [BUILD]
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
bench="$build/bench/exprcalc_evaluate_bench"
processes=${PROCESSES:-9}
repetitions=${REPETITIONS:-9}
cpu=${CPU:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for ((run = 1; run <= processes; ++run)); do
  taskset -c "$cpu" "$bench" --benchmark_filter='^Bench(Real6|Double[0-9])/(polynomial|functions)$' \
    --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.05 \
    --benchmark_format=json > "$work/times$run.json" 2> /dev/null
done
python3 - "$work"/times*.json <<'PY'
import json, statistics, sys
time = {}
for run, path in enumerate(sys.argv[1:]):
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") == "iteration":
            time[(b["run_name"], run, b["repetition_index"])] = b["real_time"]
runs = range(len(sys.argv) - 1)
for formula in ("polynomial", "functions"):
    real6 = "BenchReal6/" + formula
    copies = sorted({name for (name, _, _) in time
                     if name.startswith("BenchDouble") and name.endswith("/" + formula)})
    rounds = [(run, k) for (name, run, k) in time if name == real6]
    fastest = {(run, k): min(time[(c, run, k)] for c in copies) for (run, k) in rounds}
    ratios = sorted(time[(real6, run, k)] / fastest[(run, k)] for (run, k) in rounds)
    q = statistics.quantiles(ratios, n=4)
    medians = [statistics.median(time[(real6, r, k)] / fastest[(r, k)]
                                 for (run, k) in rounds if run == r) for r in runs]
    print(f"{formula:10s} Real6 / double {statistics.median(ratios):.2f}x by rounds"
          f" (quartiles {q[0]:.2f}-{q[2]:.2f}, {len(ratios)} rounds in {len(medians)} processes,"
          f" their medians {min(medians):.2f}-{max(medians):.2f}); medians"
          f" {statistics.median(time[(real6, r, k)] for (r, k) in rounds):.1f} ns and"
          f" {statistics.median(fastest.values()):.1f} ns (goal: at most 1.5x)")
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
  for side in Real6 Double0; do  # Double0: the first copy of the double walk
    short=$(count "Bench$side/${formula}_short")
    long=$(count "Bench$side/${formula}_long")
    line+=$(awk -v a="$short" -v b="$long" -v s="$side" 'BEGIN { printf "  %s %.0f", s, (b - a) / (60000 - 10000) }')
  done
  echo "$line instructions per point (callgrind)"
done
