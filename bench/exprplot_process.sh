#!/usr/bin/env bash
# exprplot as whole processes, interleaved in one run beside what they are measured against:
# - the headless text plot of an 800-point munka1.tmp beside exprcalc reading "vege" from a file
#   (goal: within 2x);
# - each export (SVG, PNG, PDF) of that curve and of a 30x30 munka2.tmp map beside the PLplot
#   floor for its device (bench/baseline/plplot_floor.cpp: open, a labelled frame, close; goal:
#   within 1.2x) and beside gnuplot's svg, pngcairo and pdfcairo terminals plotting the same data
#   (goal: never slower).
# ROUNDS runs of each (default 30); every ratio is of medians.
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
rounds=${ROUNDS:-30}
exprcalc="$build/exprcalc/exprcalc"
exprplot="$build/exprplot/exprplot"
floor="$build/bench/plplot_floor"
spawner="$build/bench/spawn_interleaved"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$build/bench"
g++ -O2 -o "$spawner" "$here/baseline/spawn_interleaved.cpp"
cd "$work"
printf 'SIN(X)*EXP(-X/10)+SQRT(ABS(X))\n0\n10\n800\n\nvege\n' | "$exprcalc" > /dev/null
printf 'SIN(X)*COS(Y)\n-3.1416\n3.1416\n30\n-3.1416\n3.1416\n30\n\nvege\n' | "$exprcalc" > /dev/null
lines=$(wc -l < munka1.tmp)
[ "$lines" -eq 1601 ] || { echo "munka1.tmp has $lines lines, not 1601" >&2; exit 1; }
"$exprplot" --tsv munka1.tmp > points.tsv
# gnuplot's pm3d wants a blank line after each scan of the grid's 30 points.
"$exprplot" --tsv --x -3.1416:3.1416 --y -3.1416:3.1416 munka2.tmp |
  awk '{ print } NR % 30 == 0 { print "" }' > grid.tsv
printf '\033' > escape
printf 'vege\n' > vege

commands=("vege:$exprcalc <$work/vege" "textplot:$exprplot munka1.tmp <$work/escape")
gnuplot=$(command -v gnuplot || true)
declare -A terminal=([svg]="svg size 800,600" [png]="pngcairo size 800,600"
  [pdf]="pdfcairo size 11.111in,8.333in")
declare -A device=([svg]=svg [png]=pngcairo [pdf]=pdfcairo)
for kind in svg png pdf; do
  commands+=("floor-$kind:$floor ${device[$kind]} $work/floor.$kind"
    "curve-$kind:$exprplot --$kind curve.$kind munka1.tmp"
    "map-$kind:$exprplot --$kind map.$kind --x -3.1416:3.1416 --y -3.1416:3.1416 munka2.tmp")
  if [ -n "$gnuplot" ]; then
    printf "set terminal %s; set output 'gcurve.%s'; plot 'points.tsv' with lines\n" \
      "${terminal[$kind]}" "$kind" > "gcurve-$kind.gp"
    printf "set terminal %s; set output 'gmap.%s'; set view map; splot 'grid.tsv' with pm3d\n" \
      "${terminal[$kind]}" "$kind" > "gmap-$kind.gp"
    commands+=("gcurve-$kind:$gnuplot $work/gcurve-$kind.gp" "gmap-$kind:$gnuplot $work/gmap-$kind.gp")
  fi
done
"$spawner" "$rounds" "${commands[@]}" | tee results
awk '
  NR > 1 { median[$1] = $2 }
  END {
    printf "text plot / exprcalc vege: %.2fx (goal: at most 2x)\n",
      median["textplot"] / median["vege"]
    printf "%-10s %12s %12s %12s\n", "export", "x its floor", "x gnuplot", "(goals: <= 1.2, <= 1)"
    split("svg png pdf", kinds, " ")
    for (k = 1; k <= 3; ++k) {
      kind = kinds[k]
      for (s = 1; s <= 2; ++s) {
        shape = s == 1 ? "curve" : "map"
        label = shape "-" kind
        gnu = "g" label
        printf "%-10s %12.2f %12s\n", label, median[label] / median["floor-" kind],
          gnu in median ? sprintf("%.2f", median[label] / median[gnu]) : "-"
      }
    }
  }' results
