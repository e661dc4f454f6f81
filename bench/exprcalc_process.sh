#!/usr/bin/env bash
# The whole calculator process, headless, tabulating sin(x)*exp(-x/10)+sqrt(abs(x)) in 800 points
# from 0 to 10 (dumps to /dev/null, munka1.tmp replaced), beside the reference loop that computes
# the same points in double and replaces munka1.tmp with the same bytes layout the same safe way
# (bench/baseline/reference_loop.cpp), and beside `bc -l` computing and printing the same points.
# Every round runs each command once, in turn, in one directory (TMPDIR chooses where: its file
# system decides what the file syncs cost), RUNS rounds (default 201). Prints each command's
# median wall time per run and the median of its per-round ratios to exprcalc (with an odd count
# the reciprocal of that median is the median of the reciprocals); the goals: exprcalc within
# 1.1x of the reference loop and at least 35x faster than bc -l.
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-201}
exprcalc="$build/exprcalc/exprcalc"
reference="$build/bench/exprcalc_reference_loop"
spawner="$build/bench/spawn_interleaved"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -x "$reference" ] || { echo "$reference is missing: build the bench targets first" >&2; exit 1; }
mkdir -p "$build/bench"
g++ -O2 -o "$spawner" "$here/baseline/spawn_interleaved.cpp"
keys="$work/keys"
printf 'SIN(X)*EXP(-X/10)+SQRT(ABS(X))\n0\n10\n800\n\nvege\n' > "$keys"

cd "$work"
"$exprcalc" < "$keys" > /dev/null
lines=$(wc -l < munka1.tmp)
[ "$lines" -eq 1601 ] || { echo "munka1.tmp has $lines lines, not 1601" >&2; exit 1; }
mv munka1.tmp calculator.tmp
"$reference"
[ "$(wc -c < munka1.tmp)" -eq "$(wc -c < calculator.tmp)" ] ||
  { echo "the reference loop's munka1.tmp differs in size from the calculator's" >&2; exit 1; }

commands=("exprcalc:$exprcalc <$keys" "reference:$reference")
if command -v bc > /dev/null; then
  commands+=("bc:$(command -v bc) -l $here/exprcalc_points.bc")
fi
"$spawner" "$runs" "${commands[@]}" | tee "$work/results"
awk '
  NR > 1 { median[$1] = $2; pairs[$1] = $5 }
  END {
    printf "exprcalc / reference loop: %.2fx by medians, %.2fx by pairs (goal: at most 1.1x)\n",
      median["exprcalc"] / median["reference"], 1 / pairs["reference"]
    if ("bc" in median)
      printf "bc -l / exprcalc:          %.1fx by medians, %.1fx by pairs (goal: at least 35x)\n",
        median["bc"] / median["exprcalc"], pairs["bc"]
  }' "$work/results"
