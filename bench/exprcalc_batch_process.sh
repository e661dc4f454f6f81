#!/usr/bin/env bash
# The batch mode as a whole process: `exprcalc -e 2+3` beside /usr/bin/true and beside `bc -l`
# reading "2+3" from a file, each spawned directly (no shell), interleaved run by run, RUNS runs
# each. Goal: exprcalc within 1.5x of true and faster than bc.
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-500}
spawner="$build/bench/spawn_interleaved"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$build/bench"
g++ -O2 -o "$spawner" "$here/baseline/spawn_interleaved.cpp"
printf '2+3\n' > "$work/sum.bc"
exprcalc="$build/exprcalc/exprcalc"
[ "$("$exprcalc" -e 2+3)" = " 5.0000000000E+00" ] || { echo "exprcalc -e 2+3 is wrong" >&2; exit 1; }

commands=("true:/usr/bin/true" "exprcalc:$exprcalc -e 2+3")
if command -v bc > /dev/null; then commands+=("bc:$(command -v bc) -l $work/sum.bc"); fi
"$spawner" "$runs" "${commands[@]}"
