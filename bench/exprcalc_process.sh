#!/usr/bin/env bash
# The whole calculator process, headless, tabulating sin(x)*exp(-x/10)+sqrt(abs(x)) in 800 points
# from 0 to 10 (dumps to /dev/null, munka1.tmp replaced), beside
# - the floor (bench/baseline/durable_write_floor.c): a static C program that only replaces
#   munka1.tmp with prepared bytes of the same size, as durably (temporary file, file sync, rename,
#   directory sync): nothing that keeps the file safe does less;
# - the reference loop (bench/baseline/reference_loop.cpp), which computes the same points in
#   double and replaces munka1.tmp with the same bytes through the same safe writing;
# - `bc -l` computing and printing the same points (for scale; no goal).
# Every round runs each command once (bench/baseline/spawn_interleaved.cpp, no shell), RUNS rounds
# (default 201), in a fresh folder inside DIRECTORY (default: the current one), whose file system
# decides what the syncs cost: run it once in a folder on ext4 and once on tmpfs (/dev/shm).
# Prints the medians of the per-round ratios with their quartiles; the goals: exprcalc within 1.1x
# of the floor on ext4 and within 1.3x on tmpfs, and within 1.1x of the reference loop.
#
#   bench/exprcalc_process.sh [BUILD_DIR] [DIRECTORY]
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
directory=$(cd "${2:-.}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-201}
exprcalc="$build/exprcalc/exprcalc"
reference="$build/bench/exprcalc_reference_loop"
floor="$build/bench/durable_write_floor"
spawner="$build/bench/spawn_interleaved"
work=$(mktemp -d "$directory/tabulation-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

[ -x "$reference" ] || { echo "$reference is missing: build the bench targets first" >&2; exit 1; }
mkdir -p "$build/bench"
g++ -O2 -o "$spawner" "$here/baseline/spawn_interleaved.cpp"
cc -O2 -static-pie -o "$floor" "$here/baseline/durable_write_floor.c"
keys="$work/keys"
printf 'SIN(X)*EXP(-X/10)+SQRT(ABS(X))\n0\n10\n800\n\nvege\n' > "$keys"
# Copies, as an installation makes them: a file just written by the linker sits in the page cache
# in small pieces, which slows every exec of it (bench/exprcalc_start_process.sh).
mkdir "$work/bin"
for program in "$exprcalc" "$reference" "$floor"; do cp "$program" "$work/bin/"; done
exprcalc="$work/bin/exprcalc"
reference="$work/bin/$(basename "$reference")"
floor="$work/bin/$(basename "$floor")"

cd "$work"
"$exprcalc" < "$keys" > /dev/null
lines=$(wc -l < munka1.tmp)
[ "$lines" -eq 1601 ] || { echo "munka1.tmp has $lines lines, not 1601" >&2; exit 1; }
bytes=$(wc -c < munka1.tmp)
mv munka1.tmp calculator.tmp
"$reference"
[ "$(wc -c < munka1.tmp)" -eq "$bytes" ] ||
  { echo "the reference loop's munka1.tmp differs in size from the calculator's" >&2; exit 1; }
"$floor" munka1.tmp "$bytes"
[ "$(wc -c < munka1.tmp)" -eq "$bytes" ] || { echo "the floor's file has another size" >&2; exit 1; }

echo "== in $directory ($(stat -f -c %T "$directory"))"
commands=("exprcalc:$exprcalc <$keys" "floor:$floor munka1.tmp $bytes" "reference:$reference")
if command -v bc > /dev/null; then
  commands+=("bc:$(command -v bc) -l $here/exprcalc_points.bc")
fi
"$spawner" "$runs" "${commands[@]}" | tee "$work/results"
# The ratios to exprcalc are the first command's; with an odd count of rounds the reciprocal of
# their median is the median of the reciprocals, and the quartiles swap.
awk '
  NR > 1 { pairs[$1] = $5; split($6, q, "-"); q1[$1] = q[1]; q3[$1] = q[2] }
  END {
    printf "exprcalc / floor:          %.3fx (q1..q3 %.3f..%.3f; goal: at most 1.1x on ext4, 1.3x on tmpfs)\n",
      1 / pairs["floor"], 1 / q3["floor"], 1 / q1["floor"]
    printf "exprcalc / reference loop: %.3fx (q1..q3 %.3f..%.3f; goal: at most 1.1x)\n",
      1 / pairs["reference"], 1 / q3["reference"], 1 / q1["reference"]
    if ("bc" in pairs)
      printf "bc -l / exprcalc:          %.1fx (q1..q3 %.1f..%.1f)\n", pairs["bc"], q1["bc"], q3["bc"]
  }' "$work/results"
