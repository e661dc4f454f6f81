#!/usr/bin/env bash
# The batch mode as a whole process, in two interleaved runs (bench/baseline/spawn_interleaved.cpp:
# every command spawned directly, no shell; ratios are medians of per-round ratios, q1..q3 their
# spread).
#
# 1. The stream of lines: `exprcalc -e -` on LINES lines (default 10^5) of
#    SIN(x)*EXP(-x/10)+SQRT(ABS(x)) for x = 0.001, 0.002, ..., its output to /dev/null, to a pipe
#    (drained by the spawner) and to a file in the current directory (its file system decides what
#    a write costs); beside `bc -l` computing the same values from BC_LINES lines (default 10^4,
#    bc being slow) of s(x)*e(-x/10)+sqrt(x). Goals: output to a pipe or a file within 1.1x output
#    to /dev/null, and exprcalc at least 100x faster than bc -l per line. RUNS rounds (default 21).
#    Where valgrind is installed, the instructions a line costs follow: callgrind's count for
#    COUNT_LINES lines (default 10^4) taken from that for twice as many, divided by COUNT_LINES,
#    so that the start of the process drops out.
# 2. One expression: `exprcalc -e 2+3` beside /usr/bin/true and `bc -l` reading "2+3" from a
#    file, SHORT_RUNS rounds (default 500). Goal: exprcalc within 1.5x of true and faster than bc.
#
#   bench/exprcalc_batch_process.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-21}
short_runs=${SHORT_RUNS:-500}
lines=${LINES:-100000}
bc_lines=${BC_LINES:-10000}
count_lines=${COUNT_LINES:-10000}
spawner="$build/bench/spawn_interleaved"
exprcalc="$build/exprcalc/exprcalc"
work=$(mktemp -d "$PWD/batch-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$build/bench"
g++ -O2 -o "$spawner" "$here/baseline/spawn_interleaved.cpp"
# A copy, as an installation makes it (see bench/exprcalc_start_process.sh).
cp "$exprcalc" "$work/exprcalc"
exprcalc="$work/exprcalc"
awk -v n="$lines" 'BEGIN { for (i = 1; i <= n; i++) { x = i / 1000
  printf "SIN(%s)*EXP(-%s/10)+SQRT(ABS(%s))\n", x, x, x } }' > "$work/lines.calc"
awk -v n="$bc_lines" 'BEGIN { for (i = 1; i <= n; i++) { x = i / 1000
  printf "s(%s)*e(-%s/10)+sqrt(%s)\n", x, x, x } }' > "$work/lines.bc"
[ "$(head -1 "$work/lines.calc" | "$exprcalc" -e -)" = " 3.2622676440E-02" ] ||
  { echo "exprcalc -e - computes the first line wrongly" >&2; exit 1; }

echo "== $lines lines through exprcalc -e - (output to /dev/null, a pipe, a file), $bc_lines through bc -l"
commands=("null:$exprcalc -e - <$work/lines.calc" "pipe:$exprcalc -e - <$work/lines.calc >|"
  "file:$exprcalc -e - <$work/lines.calc >$work/out.txt")
if command -v bc > /dev/null; then
  commands+=("bc:$(command -v bc) -l <$work/lines.bc")
fi
"$spawner" "$runs" "${commands[@]}" | tee "$work/lines.results"
awk -v lines="$lines" -v bcLines="$bc_lines" '
  NR > 1 { pairs[$1] = $5; split($6, q, "-"); q1[$1] = q[1]; q3[$1] = q[2] }
  END {
    printf "pipe / null: %.3fx (q1..q3 %.3f..%.3f; goal: at most 1.1x)\n", pairs["pipe"], q1["pipe"], q3["pipe"]
    printf "file / null: %.3fx (q1..q3 %.3f..%.3f; goal: at most 1.1x)\n", pairs["file"], q1["file"], q3["file"]
    if ("bc" in pairs) {
      scale = lines / bcLines
      printf "bc -l / exprcalc per line: %.0fx (q1..q3 %.0f..%.0f; goal: at least 100x)\n",
        pairs["bc"] * scale, q1["bc"] * scale, q3["bc"] * scale
    }
  }' "$work/lines.results"

if command -v valgrind > /dev/null; then
  # The instructions of the first N and of the first 2N lines of the stream.
  count_instructions() {
    head -n "$1" "$work/lines.calc" > "$work/count.calc"
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$exprcalc" -e - \
      < "$work/count.calc" 2>&1 > /dev/null | awk '/Collected/ { print $NF }'
  }
  once=$(count_instructions "$count_lines")
  twice=$(count_instructions $((2 * count_lines)))
  echo "instructions per line: $(( (twice - once) / count_lines )) (callgrind, $count_lines lines against $((2 * count_lines)))"
fi

echo "== exprcalc -e 2+3 beside true and bc -l"
printf '2+3\n' > "$work/sum.bc"
[ "$("$exprcalc" -e 2+3)" = " 5.0000000000E+00" ] || { echo "exprcalc -e 2+3 is wrong" >&2; exit 1; }
commands=("true:/usr/bin/true" "exprcalc:$exprcalc -e 2+3")
if command -v bc > /dev/null; then commands+=("bc:$(command -v bc) -l $work/sum.bc"); fi
"$spawner" "$short_runs" "${commands[@]}"
