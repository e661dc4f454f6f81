#!/usr/bin/env bash
# The whole calculator process, headless, tabulating sin(x)*exp(-x/10)+sqrt(abs(x)) in 800 points
# from 0 to 10 (dumps to /dev/null, the work file written), beside `bc -l` computing and printing
# the same points and beside a bare C++ loop printing them with printf. Prints milliseconds per
# run (the mean of RUNS runs; with ROUNDS > 1 the lowest such mean of that many rounds, steadier
# on a busy machine) and the ratios.
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-50}
rounds=${ROUNDS:-1}
exprcalc="$build/exprcalc/exprcalc"
loop="$build/bench/exprcalc_printf_loop"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$build/bench"
g++ -O2 -o "$loop" "$here/baseline/printf_loop.cpp"
keys="$work/keys"
printf 'SIN(X)*EXP(-X/10)+SQRT(ABS(X))\n0\n10\n800\n\nvege\n' > "$keys"

# Mean wall time of `runs` runs of the command, in milliseconds with three decimals; the lowest
# of `rounds` such means.
mean_ms() {
  local start end best=""
  for ((r = 0; r < rounds; r++)); do
    start=$(date +%s%N)
    for ((i = 0; i < runs; i++)); do "$@" > /dev/null; done
    end=$(date +%s%N)
    if [ -z "$best" ] || [ $((end - start)) -lt "$best" ]; then best=$((end - start)); fi
  done
  awk -v ns="$best" -v n="$runs" 'BEGIN { printf "%.3f", ns / n / 1e6 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }

run_exprcalc() { "$exprcalc" < "$keys"; }
run_bc() { bc -l "$here/exprcalc_points.bc"; }
run_loop() { "$loop"; }

cd "$work"
run_exprcalc > /dev/null
lines=$(wc -l < "$work/munka1.tmp")
[ "$lines" -eq 1601 ] || { echo "munka1.tmp has $lines lines, not 1601" >&2; exit 1; }

calc_ms=$(mean_ms run_exprcalc)
loop_ms=$(mean_ms run_loop)
if command -v bc > /dev/null; then
  bc_ms=$(mean_ms run_bc)
else
  bc_ms=""
fi
echo "exprcalc, 800 points headless: ${calc_ms} ms per run"
echo "bare printf loop:              ${loop_ms} ms per run"
echo "exprcalc / printf loop:        $(ratio "$calc_ms" "$loop_ms")x (goal: at most 3x)"
if [ -n "$bc_ms" ]; then
  echo "bc -l, 800 points:             ${bc_ms} ms per run"
  echo "bc -l / exprcalc:              $(ratio "$bc_ms" "$calc_ms")x (goal: at least 30x)"
fi
