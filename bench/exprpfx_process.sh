#!/usr/bin/env bash
# The whole Polish-form stage, headless: exprpfx converting a token file of N lines (lexKif.txt ->
# pfKif.txt, the old pfKif.txt replaced through its synced temporary file), beside mawk copying
# the same token file line by line (`mawk '{print}' lexKif.txt > copy.txt`), for N = 10^6 and
# 10^7 (TOKEN_LINES="..." chooses). Every round runs each command once, in turn
# (bench/baseline/spawn_interleaved.cpp), RUNS rounds (default 41) in BLOCKS blocks (default 3);
# all in a folder made under DIRECTORY (default: the current one), so that its file system (ext4,
# tmpfs) decides what reading, writing and syncing cost. Prints, per size and block, the median of
# the per-round ratios exprpfx / mawk and their quartiles (goal: at most 1.5x), and exprpfx's peak
# resident set (goal: flat, about 1.5 MB, whatever the size).
#
#   bench/exprpfx_process.sh [BUILD [DIRECTORY]]
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
place=$(cd "${2:-.}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-41}
blocks=${BLOCKS:-3}
sizes=${TOKEN_LINES:-"1000000 10000000"}
exprpfx="$build/exprpfx/exprpfx"
mawk=$(command -v mawk) || { echo "mawk is missing (scripts/install-deps test)" >&2; exit 1; }
spawner="$build/bench/spawn_interleaved"
work=$(mktemp -d "$place/exprpfx-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$build/bench"
g++ -O2 -o "$spawner" "$here/baseline/spawn_interleaved.cpp"
echo "in $place ($(df --output=fstype "$place" | tail -1)), $runs rounds a block"
# The answer to the warning that pfKif.txt is there already and will be replaced.
keys="$work/keys"
printf '\n' > "$keys"

cd "$work"
for lines in $sizes; do
  # One balanced stretch of 20 lines as exprlex writes them, repeated; then one number.
  awk -v lines="$lines" 'BEGIN {
    n = split("2 SIN|2 (|1 X|2 )|2 +|0 2|2 *|2 PI|2 -|2 (|1 ALPHA|2 +|0 3.1415926|2 )|2 ^|0 2|2 /|2 SQRT|1 Y|2 +", t, "|")
    for (i = 0; i < lines; i++) printf "%s\r\n", t[i % n + 1]
    printf "0 1\r\n"
  }' > lexKif.txt
  rm -f pfKif.txt
  /usr/bin/time -f '%M' -o usage "$exprpfx" < "$keys" > /dev/null
  peak=$(cat usage)
  "$mawk" '{print}' lexKif.txt > copy.txt
  cmp -s lexKif.txt copy.txt || { echo "mawk's copy differs from lexKif.txt" >&2; exit 1; }
  echo "$lines lines: lexKif.txt $(stat -c %s lexKif.txt) bytes, pfKif.txt $(stat -c %s pfKif.txt)" \
    "bytes, exprpfx peak RSS $peak KB"
  for block in $(seq "$blocks"); do
    "$spawner" "$runs" "mawk:$mawk {print} lexKif.txt >copy.txt" "exprpfx:$exprpfx <$keys" > results
    awk -v lines="$lines" -v block="$block" '$1 == "exprpfx" {
      printf "  block %d: exprpfx / mawk %.2fx by pairs (quartiles %s), %.2fx by medians;" \
        " medians: exprpfx %.0f us, mawk %.0f us (goal: at most 1.5x)\n", block, $5, $6, $4, $2,
        $2 / $4
    }' results
  done
done
