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
spawn="$build/bench/exprplot_spawn"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$build/bench"
g++ -O2 -std=c++20 -o "$spawn" "$here/exprplot_spawn.cpp"
cd "$work"
printf 'SIN(X)*EXP(-X/10)+SQRT(ABS(X))\n0\n10\n800\n\nvege\n' | "$exprcalc" > /dev/null
lines=$(wc -l < munka1.tmp)
[ "$lines" -eq 1601 ] || { echo "munka1.tmp has $lines lines, not 1601" >&2; exit 1; }
"$exprplot" --tsv munka1.tmp > points.tsv
printf '\033' > escape
printf 'vege\n' > vege
: > empty

gnuplot=$(command -v gnuplot || true)
gnuplot_args=()
if [ -n "$gnuplot" ]; then
  gnuplot_args=(-- "gnuplot, svg terminal" "$work/empty" "$gnuplot" -e
    "set terminal svg size 800,600; set output 'gnuplot.svg'; plot 'points.tsv' with lines")
fi
"$spawn" "$rounds" \
  "exprplot, text plot (headless)" "$work/escape" "$exprplot" munka1.tmp -- \
  "exprcalc reading vege" "$work/vege" "$exprcalc" -- \
  "exprplot --svg" "$work/empty" "$exprplot" --svg plot.svg munka1.tmp \
  "${gnuplot_args[@]}" | tee results
awk '
  { name = $0; sub(/ +mean.*/, "", name); mean[name] = $(NF - 4) }
  END {
    printf "text plot / exprcalc vege:  %.2fx (goal: at most 2x)\n",
      mean["exprplot, text plot (headless)"] / mean["exprcalc reading vege"]
    if ("gnuplot, svg terminal" in mean)
      printf "gnuplot / exprplot --svg:   %.2fx (goal: at least 2x)\n",
        mean["gnuplot, svg terminal"] / mean["exprplot --svg"]
  }' results
