#!/usr/bin/env bash
# Loads the programs' bash completion with bash-completion and asks it for completions: a table
# of command lines and what each completes to; then, for each program, the options it offers
# against those its --help names, so that a new option cannot be left out.
#   completion_test.sh COMPLETION_FILE PROGRAM_BINARY...
set -uo pipefail
export LC_ALL=C  # the sort order of the candidates
completion_file=$1
shift
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || { echo "bash-completion is not installed ($framework)" >&2; exit 1; }
# shellcheck disable=SC1090
source "$framework"
# shellcheck disable=SC1090
source "$completion_file"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
touch munka1.tmp munka2.tmp grid.tmp plot.svg plot.png plot.pdf lexKif.txt in.txt
mkdir sub

failures=0

# Completes the command line $1 (its end is the cursor) and prints the candidates sorted, one
# line, blank-separated.
complete_line() {
  local line=$1
  COMP_LINE=$line
  COMP_POINT=${#line}
  # The words as bash splits them; a trailing blank starts an empty current word.
  read -r -a COMP_WORDS <<< "$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  local registration
  registration=$(complete -p "${COMP_WORDS[0]}" 2>/dev/null) || { echo "no completion for ${COMP_WORDS[0]}"; return; }
  local function=${registration#*-F }
  function=${function%% *}
  "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
  local line=$1 want=$2 got
  got=$(complete_line "$line")
  if [ "$got" != "$want" ]; then
    echo "FAIL: '$line' completes to [$got], want [$want]" >&2
    failures=$((failures + 1))
  fi
}

# Options, by prefix.
expect 'exprcalc --i' '--interval'
expect 'exprcalc --no' '--no-workfile'
expect 'exprcalc -' '-- --expression --grid --help --html --interval --json --lang --no-workfile --output --polish --step --trace --version -e -h -p'
expect 'exprlex -' '-- --help --lang --version -h'
expect 'exprpfx --' '-- --help --html --json --lang --no-output --step --trace --version'
# --lang's values.
expect 'exprplot --lang ' 'en hu'
expect 'exprlex --lang=h' 'hu'
expect 'exprplot --s' '--size --surface --svg'
# exprplot's FILE: the work files (and folders); an export's OUT: files of its kind.
expect 'exprplot ' 'grid.tmp munka1.tmp munka2.tmp sub'
expect 'exprplot --png p' 'plot.png'
expect 'exprplot --svg ' 'plot.svg sub'
expect 'exprplot --pdf=p' 'plot.pdf'
expect 'exprplot --title ' ''
expect 'exprplot --size ' ''
# An option's argument is its own even when it is "--"; after a real "--" a word is an operand.
expect 'exprplot --svg -- ' 'grid.tmp munka1.tmp munka2.tmp sub'
expect 'exprplot --tsv -- -' ''
expect 'exprplot --tsv -- m' 'munka1.tmp munka2.tmp'
# The stages' INPUT and OUTPUT: any file.
expect 'exprlex in' 'in.txt'
expect 'exprpfx lexKif.txt ' 'grid.tmp in.txt lexKif.txt munka1.tmp munka2.tmp plot.pdf plot.png plot.svg sub'
# exprcalc's option arguments: an expression, numbers (even negative ones) and the output file.
expect 'exprcalc -e ' ''
expect 'exprcalc -e -' ''
expect 'exprcalc -e x --interval -' ''
expect 'exprcalc -e x --interval -1 1 ' ''
expect 'exprcalc -e x --interval -1 1 5 --o' '--output'
expect 'exprcalc -e x*y --grid 0 1 3 0 2 ' ''
expect 'exprcalc -e x*y --grid 0 1 3 0 2 4 --' '-- --expression --grid --help --html --interval --json --lang --no-workfile --output --polish --step --trace --version'
# --lang takes hu or en, as its own word or after "=".
expect 'exprcalc --lang ' 'en hu'
expect 'exprcalc --lang h' 'hu'
expect 'exprcalc --lang=e' 'en'
expect 'exprcalc --lang en -' '-- --expression --grid --help --html --interval --json --lang --no-workfile --output --polish --step --trace --version -e -h -p'
expect 'exprcalc --output gr' 'grid.tmp'
expect 'exprcalc --output=gr' 'grid.tmp'
expect 'exprcalc -e a A=' ''
# After "--" a word is an operand, however it starts.
expect 'exprlex -- -' ''
expect 'exprlex -- i' 'in.txt'
expect 'exprcalc -- -' ''

# The options each program offers are those its --help lists: the first column of its lines
# that start with an option (the prose may name another program's options).
for binary in "$@"; do
  program=${binary##*/}
  offered=$(complete_line "$program -" | tr ' ' '\n' | sort -u | tr '\n' ' ')
  named=$("$binary" --help | grep -E '^  -' | sed -E 's/^  //; s/   *.*//' | tr ', ' '\n\n' \
    | grep -E '^(--|--?[a-z][a-z-]*)$' | sort -u | tr '\n' ' ')
  [ -n "$named" ] || { echo "FAIL: $binary --help names no option" >&2; failures=$((failures + 1)); }
  if [ "$offered" != "$named" ]; then
    echo "FAIL: $program offers [$offered], its --help names [$named]" >&2
    failures=$((failures + 1))
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures completion check(s) failed" >&2
  exit 1
fi
echo "completions as expected"
