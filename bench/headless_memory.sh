#!/usr/bin/env bash
# Peak memory of exprcalc headless over a long session: PASSES calculations of 2+3, each answered
# by its key (10^5 by default); ALTERNATING passes of two expressions in turn (3*10^5), each a new
# line for the expression history; TABULATIONS tabulations of two functions over two intervals
# in turn (10^4), new lines for the bounds history too; then 10^6 keys as one long expression
# line and its key wait. The dumps go to standard output and are not kept, and each history keeps
# only its newest lines, so the peak resident set stays the same whatever the length (goal: under
# 8 MB). Prints the peaks in kilobytes, each beside a session of a hundredth of the length, and
# the wall times.
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
passes=${PASSES:-100000}
keys=${KEYS:-1000000}
alternating=${ALTERNATING:-300000}
tabulations=${TABULATIONS:-10000}
exprcalc="$build/exprcalc/exprcalc"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Runs exprcalc on the keys in file $1; sets peak (KB) and seconds.
measure() {
  /usr/bin/time -f '%M %e' -o "$work/usage" "$exprcalc" < "$1" > /dev/null || true
  read -r peak seconds < "$work/usage"
}

# Measures the session that command $2 writes for length $3 and the one for a hundredth of it,
# and reports them as "$3 $1".
compare() {
  local name=$1 write=$2 length=$3 short_peak
  "$write" $((length / 100)) > short
  "$write" "$length" > long
  measure short
  short_peak=$peak
  measure long
  local verdict
  verdict=$([ "$peak" -lt 8192 ] && echo "under 8 MB" || echo "OVER 8 MB")
  echo "exprcalc headless, $length $name: peak RSS $peak KB ($verdict; a hundredth as long:" \
    "$short_peak KB), $seconds s"
}

# N passes of 2+3 with their key, then the end word.
passes_file() {
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "2+3\n\n"; print "vege" }'
}

# N passes of two expressions in turn, then the end word: no line is the one before it again.
alternating_file() {
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf (i % 2 ? "3*4\n\n" : "2+3\n\n"); print "vege" }'
}

# N tabulations, two functions over two intervals in turn (bounds and count lines each time).
tabulations_file() {
  awk -v n="$1" 'BEGIN {
    for (i = 0; i < n; i++) printf (i % 2 ? "X*2\n0\n1\n2\n\n" : "X+1\n1\n3\n3\n\n")
    print "vege"
  }'
}

# N keys: the line editor takes at most its line and refuses the rest, Backspace and letters in
# turn, so every key is read and decoded; then Enter, the key, the end word.
keys_file() {
  awk -v n="$1" 'BEGIN { for (i = 0; i < n / 2; i++) printf "7\177"; printf "2\n\nvege\n" }'
}

compare passes passes_file "$passes"
compare "alternating passes" alternating_file "$alternating"
compare "alternating tabulations" tabulations_file "$tabulations"
compare keys keys_file "$keys"
