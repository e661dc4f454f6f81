#!/usr/bin/env bash
# Installs the build into a fresh DESTDIR and runs the installed programs from there: each one's
# --version, a batch `exprcalc -e 2+3` and a PNG export through the module in
# lib/<triplet>/<package>/; the gzipped manual pages, the bash completions and the copyright and
# changelog must be in place.
#   install_test.sh BUILD_DIR VERSION PROGRAM...
set -euo pipefail
build=$1
version=$2
shift 2
destdir=$(mktemp -d)
trap 'rm -rf "$destdir"' EXIT
prefix=/usr/local
fail() {
  echo "$*" >&2
  exit 1
}

DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix" > /dev/null
root="$destdir$prefix"
bin="$root/bin"
man="$root/share/man/man1"
completions="$root/share/bash-completion/completions"
for program in "$@"; do
  [ -x "$bin/$program" ] || fail "$program is not installed in bin/"
  [ -f "$man/$program.1.gz" ] || fail "$program.1.gz is not installed in share/man/man1/"
  [ -f "$completions/$program" ] || fail "$program's completion is not in $completions"
  got=$("$bin/$program" --version)
  [ "$got" = "$program $version" ] || fail "$program --version gave: $got"
done
# Only the four commands are in bin/; the export module is in lib/<triplet>/<package>/, a shared
# object that is not run (not executable) and shows only its entry: nothing of the project's code
# or of the C++ runtime it holds can take the place of a library's symbol in exprplot's process.
[ "$(ls "$bin")" = "$(printf '%s\n' "$@" | sort)" ] || fail "bin/ holds: $(ls "$bin")"
[ ! -e "$root/libexec" ] || fail "libexec/ is installed: $(ls -R "$root/libexec")"
module=$(find "$root" -name exprplot-export.so)
[[ "$module" == "$root"/lib/*/exprworkbench/exprplot-export.so && -f "$module" ]] ||
  fail "exprplot-export.so is not installed once in lib/<triplet>/exprworkbench/: $module"
[ ! -x "$module" ] || fail "exprplot-export.so is executable"
shown=$(nm -D --defined-only "$module" | awk '{print $3}')
[ "$shown" = exprplot_export_plot_1 ] || fail "exprplot-export.so shows: $shown"
for doc in copyright changelog.gz; do
  [ -f "$root/share/doc/exprworkbench/$doc" ] || fail "share/doc/exprworkbench/$doc is missing"
done
# The lintian overrides belong to the package only.
[ ! -e "$root/share/lintian" ] || fail "a plain install has lintian overrides"

got=$(cd "$destdir" && "$bin/exprcalc" -e 2+3)
[ "$got" = " 5.0000000000E+00" ] || fail "exprcalc -e 2+3 gave: $got"
# The installed plotter finds its export module from its own directory, not through PATH or the
# loader's search path.
(cd "$destdir" && "$bin/exprcalc" -e 'x*x' --interval -1 1 5 > /dev/null &&
  PATH=/nonexistent LD_LIBRARY_PATH=/nonexistent "$bin/exprplot" --png plot.png)
[ -s "$destdir/plot.png" ] || fail "the installed exprplot wrote no PNG"
# Moved as a whole, the tree still works: the module's place is relative to exprplot's.
mv "$root" "$destdir/moved"
(cd "$destdir" && "$destdir/moved/bin/exprplot" --svg moved.svg munka1.tmp)
[ -s "$destdir/moved.svg" ] || fail "a moved install wrote no SVG"
# The installed page has the version filled in.
gzip -dc "$destdir/moved/share/man/man1/exprcalc.1.gz" | grep -q "exprworkbench $version" ||
  fail "exprcalc.1 lacks the version"
echo "installed and ran: $*"
