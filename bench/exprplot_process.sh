#!/usr/bin/env bash
# exprplot as whole processes, interleaved in one run beside what they are measured against:
# the headless text plot of an 800-point munka1.tmp beside exprcalc reading "vege" from a file
# (goal: within 2x), and the SVG export of the same file beside gnuplot plotting its table with
# the svg terminal (goal: at least 2x faster). ROUNDS runs of each (default 50).
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
rounds=${ROUNDS:-50}
exprcalc="$build/exprcalc/exprcalc"
exprplot="$build/exprplot/exprplot"
spawner="$build/bench/spawn_interleaved"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$build/bench"
g++ -O2 -o "$spawner" "$here/baseline/spawn_interleaved.cpp"
cd "$work"
printf 'SIN(X)*EXP(-X/10)+SQRT(ABS(X))\n0\n10\n800\n\nvege\n' | "$exprcalc" > /dev/null
lines=$(wc -l < munka1.tmp)
[ "$lines" -eq 1601 ] || { echo "munka1.tmp has $lines lines, not 1601" >&2; exit 1; }
"$exprplot" --tsv munka1.tmp > points.tsv
printf '\033' > escape
printf 'vege\n' > vege

gnuplot=$(command -v gnuplot || true)
commands=("vege:$exprcalc <$work/vege" "textplot:$exprplot munka1.tmp <$work/escape"
  "svg:$exprplot --svg plot.svg munka1.tmp")
if [ -n "$gnuplot" ]; then
  printf "set terminal svg size 800,600; set output 'gnuplot.svg'; plot 'points.tsv' with lines\n" \
    > plot.gp
  commands+=("gnuplot:$gnuplot $work/plot.gp")
fi
"$spawner" "$rounds" "${commands[@]}" | tee results
awk '
  NR > 1 { median[$1] = $2; pairs[$1] = $5 }
  END {
    printf "text plot / exprcalc vege: %.2fx by medians, %.2fx by pairs (goal: at most 2x)\n",
      median["textplot"] / median["vege"], pairs["textplot"]
    if ("gnuplot" in median)
      printf "gnuplot / exprplot --svg:  %.2fx by medians (goal: at least 2x)\n",
        median["gnuplot"] / median["svg"]
  }' results
