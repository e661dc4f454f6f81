#!/usr/bin/env bash
# Peak memory of exprpfx converting a token file of TOKEN_LINES lines (10^7 by default, about 60 MB) to
# Polish form, headless: the conversion streams both files, so the peak resident set stays the same
# whatever the length (goal: under 8 MB). Prints the peak in kilobytes and the wall time.
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
lines=${TOKEN_LINES:-10000000}
exprpfx="$build/exprpfx/exprpfx"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One balanced stretch of 20 lines as exprlex writes them, repeated; then one number.
awk -v lines="$lines" 'BEGIN {
  n = split("2 SIN|2 (|1 X|2 )|2 +|0 2|2 *|2 PI|2 -|2 (|1 ALPHA|2 +|0 3.1415926|2 )|2 ^|0 2|2 /|2 SQRT|1 Y|2 +", t, "|")
  for (i = 0; i < lines; i++) printf "%s\r\n", t[i % n + 1]
  printf "0 1\r\n"
}' > "$work/lexKif.txt"

cd "$work"
/usr/bin/time -f '%M %e' -o "$work/usage" "$exprpfx" < /dev/null > /dev/null
read -r peak seconds < "$work/usage"
verdict=$([ "$peak" -lt 8192 ] && echo "under 8 MB" || echo "OVER 8 MB")
echo "exprpfx, $lines-line token file: peak RSS $peak KB ($verdict), $seconds s," \
  "pfKif.txt $(stat -c %s pfKif.txt) bytes"
