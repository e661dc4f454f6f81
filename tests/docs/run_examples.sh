#!/usr/bin/env bash
# Runs the examples of one document top to bottom in one fresh directory, each through bash with
# pipefail and standard input from /dev/null, and fails at the first that does not exit 0.
#   run_examples.sh readme README.md
#   run_examples.sh man PAGE.1
# An example whose comment reads `# prints "TEXT"` must print exactly that one line.
# The README's examples are the indented lines of its scripting sections; a manual page's are the
# lines starting with "$ " in its EXAMPLES section, as groff renders them. The programs must be
# on PATH.
set -euo pipefail
kind=$1
document=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")

case "$kind" in
  readme)
    examples=$(awk '
      /^## / { inside = ($0 == "## Scripting" || $0 == "## Operators and functions" ||
                  $0 == "## Driving the programs from a script" || $0 == "## Plotting") }
      inside && /^    [^ ]/ { print substr($0, 5) }' "$document")
    ;;
  man)
    examples=$(groff -k -man -Tutf8 -rLL=250n -P-cbou "$document" | awk '
      /^[A-Z]/ { inside = ($0 == "EXAMPLES") ; next }
      inside && /^ +\$ / { sub(/^ +\$ /, ""); print }')
    ;;
  *)
    echo "run_examples.sh: unknown kind $kind" >&2
    exit 64
    ;;
esac

count=$(printf '%s\n' "$examples" | grep -c . || true)
if [ "$count" -lt 3 ]; then
  echo "$document: only $count examples found" >&2
  exit 1
fi
# A rendered typographic quote or hyphen would not run as the reader types it.
if [ "$kind" = man ] && printf '%s\n' "$examples" | LC_ALL=C grep -q '[^ -~]'; then
  echo "$document: an example holds a character that is not plain ASCII:" >&2
  printf '%s\n' "$examples" | LC_ALL=C grep '[^ -~]' >&2
  exit 1
fi

work=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$work" "$log"' EXIT
cd "$work"
out=$(mktemp)
trap 'rm -rf "$work" "$log" "$out"' EXIT
checked=0
while IFS= read -r example; do
  if ! bash -o pipefail -c "$example" < /dev/null > "$out" 2> "$log"; then
    echo "$document: the example failed: $example" >&2
    cat "$log" >&2
    exit 1
  fi
  if [[ $example =~ \#\ prints\ \"([^\"]*)\" ]]; then
    expected=${BASH_REMATCH[1]}
    if [ "$(cat "$out")" != "$expected" ] || [ "$(wc -l < "$out")" -ne 1 ]; then
      echo "$document: the example printed another value: $example" >&2
      printf 'printed:  %s\nexpected: %s\n' "$(cat "$out")" "$expected" >&2
      exit 1
    fi
    checked=$((checked + 1))
  fi
done <<< "$examples"
echo "$document: $count examples ran, $checked of them checked against their printed value"
