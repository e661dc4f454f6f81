#!/usr/bin/env bash
# exprplot as whole processes, interleaved in one run beside what they are measured against:
# - the headless text plot of an 800-point munka1.tmp beside exprcalc reading "vege" from a file
#   (goal: within 2x);
# - each export (SVG, PNG, PDF) of that curve and of a 30x30 munka2.tmp map beside the PLplot
#   floor for its device (bench/baseline/plplot_floor.cpp: open, a labelled frame, close; goal:
#   within 1.2x) and beside gnuplot's svg, pngcairo and pdfcairo terminals plotting the same data
#   (goal: never slower).
# The floor commits its file as the exports do (a temporary file, its fsync, the rename and the
# directory's fsync): the exports keep their outputs durable, and the floor pays the same, so that
# the ratio measures the drawing. gnuplot writes its file in place without a sync.
# ROUNDS rounds (default 30); each ratio is the median, with the quartiles, of the rounds' ratios.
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
# Each round is one run of the spawner over every command (after its one warming run of each), in
# an order shuffled afresh, so that no command always follows the same one; every ratio below is
# taken within a round, under that round's load, and its median and quartiles over the rounds.
for ((round = 0; round < rounds; ++round)); do
  mapfile -t order < <(printf '%s\n' "${commands[@]}" | shuf)
  "$spawner" 1 "${order[@]}" | awk -v round="$round" 'NR > 1 { print round, $1, $2 }'
done > results
awk '
  { time[$1, $2] = $3; rounds = $1 + 1 }
  function sort(values, n,    i, j, swap) {
    for (i = 1; i < n; ++i)
      for (j = i; j > 0 && values[j - 1] > values[j]; --j) {
        swap = values[j]; values[j] = values[j - 1]; values[j - 1] = swap
      }
  }
  # The median and quartiles of the per-round ratios of label a to label b, as "m (q1-q3)".
  function ratio(a, b,    k, values) {
    if (!((0, b) in time)) return "-"
    for (k = 0; k < rounds; ++k) values[k] = time[k, a] / time[k, b]
    sort(values, rounds)
    return sprintf("%.2f (%.2f-%.2f)", values[int(rounds / 2)], values[int(0.25 * (rounds - 1))],
                   values[int(0.75 * (rounds - 1))])
  }
  function median(label,    k, values) {
    for (k = 0; k < rounds; ++k) values[k] = time[k, label]
    sort(values, rounds)
    return values[int(rounds / 2)]
  }
  END {
    printf "%d rounds; medians in microseconds:\n", rounds
    split("vege textplot floor-svg curve-svg map-svg gcurve-svg gmap-svg floor-png curve-png " \
          "map-png gcurve-png gmap-png floor-pdf curve-pdf map-pdf gcurve-pdf gmap-pdf", labels, " ")
    for (l = 1; l in labels; ++l)
      if ((0, labels[l]) in time) printf "  %-12s %10.1f\n", labels[l], median(labels[l])
    printf "text plot / exprcalc vege: %s (goal: at most 2x)\n", ratio("textplot", "vege")
    printf "%-10s %20s %20s\n", "export", "x its floor (q1-q3)", "x gnuplot (q1-q3)"
    split("svg png pdf", kinds, " ")
    for (k = 1; k <= 3; ++k) {
      kind = kinds[k]
      for (s = 1; s <= 2; ++s) {
        label = (s == 1 ? "curve" : "map") "-" kind
        printf "%-10s %20s %20s\n", label, ratio(label, "floor-" kind), ratio(label, "g" label)
      }
    }
    print "goals: each export at most 1.2x its floor and at most 1x gnuplot"
  }' results
