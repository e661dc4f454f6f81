#!/usr/bin/env bash
# The trace as a whole process: `exprcalc --trace -e EXPR X=1` and `--trace --json` beside
# `exprcalc -e EXPR X=1` on the same 126-character expression, each spawned directly (no shell),
# interleaved run by run, RUNS runs each; the ratios are medians of per-round ratios, q1..q3 their
# spread. Goals: the text trace within 2x of the plain batch run, the JSON trace within 1.3x.
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-500}
spawner="$build/bench/spawn_interleaved"

mkdir -p "$build/bench"
g++ -O2 -o "$spawner" "$here/baseline/spawn_interleaved.cpp"
# A copy, as an installation makes it (see bench/exprcalc_start_process.sh).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/exprcalc/exprcalc" "$work/exprcalc"
exprcalc="$work/exprcalc"
expression="$(printf 'SIN(X)*2+%.0s' $(seq 13))SQRT(160)"
[ ${#expression} -eq 126 ] || { echo "the expression has ${#expression} characters" >&2; exit 1; }
"$exprcalc" --trace -e "$expression" X=1 > /dev/null || { echo "the trace fails" >&2; exit 1; }

results="$work/results"
"$spawner" "$runs" "batch:$exprcalc -e $expression X=1" \
  "trace:$exprcalc --trace -e $expression X=1" "json:$exprcalc --trace --json -e $expression X=1" |
  tee "$results"
awk '
  NR > 1 { pairs[$1] = $5; split($6, q, "-"); q1[$1] = q[1]; q3[$1] = q[2] }
  END {
    printf "text trace / batch: %.3fx (q1..q3 %.3f..%.3f; goal: at most 2x)\n", pairs["trace"], q1["trace"], q3["trace"]
    printf "JSON trace / batch: %.3fx (q1..q3 %.3f..%.3f; goal: at most 1.3x)\n", pairs["json"], q1["json"], q3["json"]
  }' "$results"
