#!/usr/bin/env bash
# Installs the build into a fresh DESTDIR and runs the installed programs from there: each one's
# --version, a batch `exprcalc -e 2+3` and a PNG export; the manual pages must be in share/man/man1/.
#   install_test.sh BUILD_DIR VERSION PROGRAM...
set -euo pipefail
build=$1
version=$2
shift 2
destdir=$(mktemp -d)
trap 'rm -rf "$destdir"' EXIT
prefix=/usr/local

DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix" > /dev/null
bin="$destdir$prefix/bin"
man="$destdir$prefix/share/man/man1"
for program in "$@"; do
  [ -x "$bin/$program" ] || { echo "$program is not installed in bin/" >&2; exit 1; }
  [ -f "$man/$program.1" ] || { echo "$program.1 is not installed in share/man/man1/" >&2; exit 1; }
  got=$("$bin/$program" --version)
  [ "$got" = "$program $version" ] || { echo "$program --version gave: $got" >&2; exit 1; }
done
got=$(cd "$destdir" && "$bin/exprcalc" -e 2+3)
[ "$got" = " 5.0000000000E+00" ] || { echo "exprcalc -e 2+3 gave: $got" >&2; exit 1; }
# The installed plotter finds its export program beside it.
(cd "$destdir" && "$bin/exprcalc" -e 'x*x' --interval -1 1 5 > /dev/null && "$bin/exprplot" --png plot.png)
[ -s "$destdir/plot.png" ] || { echo "the installed exprplot wrote no PNG" >&2; exit 1; }
# The installed page has the version filled in.
grep -q "exprworkbench $version" "$man/exprcalc.1" || { echo "exprcalc.1 lacks the version" >&2; exit 1; }
echo "installed and ran: $*"
