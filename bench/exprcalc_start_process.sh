#!/usr/bin/env bash
# The start of a program as a whole process: `printf 'vege\n' | exprcalc` (headless: the frame is
# drawn, the end word read, the screen cleared) beside an empty static C program
# (bench/baseline/empty_program.c, static-pie as the programs are), and each program's --version
# beside them for what the image alone costs. Every command is spawned directly, no shell
# (bench/baseline/spawn_interleaved.cpp); the ratio is the median of per-round ratios, q1..q3 its
# spread, RUNS rounds (default 2001). Goal: exprcalc headless within 1.15x the empty program.
# Every program is copied into a fresh folder first, as an installation copies it: a file just
# written by the linker sits in the page cache in small pieces, which makes every exec of it map
# its pages one by one (some 20% more start-up for the calculator than for the same bytes
# copied).
#
# Where perf can count them, the page faults of one start of each follow (the median of 25), a
# steadier measure than time on a loaded machine: a fault costs some microseconds here.
#
#   bench/exprcalc_start_process.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-2001}
spawner="$build/bench/spawn_interleaved"
empty="$build/bench/empty_program"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$build/bench"
g++ -O2 -o "$spawner" "$here/baseline/spawn_interleaved.cpp"
cc -O2 -static-pie -o "$empty" "$here/baseline/empty_program.c"
printf 'vege\n' > "$work/vege"
cp "$empty" "$work/empty_program"
for program in exprcalc exprlex exprpfx exprplot; do cp "$build/$program/$program" "$work/"; done
cd "$work"
./exprcalc < vege > /dev/null || { echo "exprcalc does not end at vege" >&2; exit 1; }

commands=("empty:$work/empty_program" "exprcalc:$work/exprcalc <$work/vege")
for program in exprcalc exprlex exprpfx exprplot; do
  commands+=("$program-v:$work/$program --version")
done
"$spawner" "$runs" "${commands[@]}" | tee "$work/results"
awk '
  NR > 1 { pairs[$1] = $5; split($6, q, "-"); q1[$1] = q[1]; q3[$1] = q[2] }
  END {
    printf "exprcalc headless / empty program: %.3fx (q1..q3 %.3f..%.3f; goal: at most 1.15x)\n",
      pairs["exprcalc"], q1["exprcalc"], q3["exprcalc"]
  }' "$work/results"

# faults NAME INPUT PROGRAM [ARG...]: the median page faults of 25 starts.
faults() {
  local name=$1 input=$2
  shift 2
  for _ in $(seq 25); do
    perf stat -x, -e page-faults "$@" 2>&1 >/dev/null <"$input" | awk -F, '/page-faults/ { print $1 }'
  done | sort -n | awk -v name="$name" '{ count[NR] = $1 } END { printf "%s %s", name, count[13] }'
}
if perf stat -e page-faults true >/dev/null 2>&1; then
  echo "page faults per start (median of 25): $(faults empty /dev/null "$work/empty_program")," \
    "$(faults exprcalc "$work/vege" "$work/exprcalc")," \
    "$(faults exprcalc-v /dev/null "$work/exprcalc" --version)"
fi
