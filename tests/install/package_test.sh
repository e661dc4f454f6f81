#!/usr/bin/env bash
# Builds the Debian package as `make package` does (a Release build of its own, in PACKAGE_DIR)
# and checks it: lintian finds no error and no warning; the Depends carry the versions
# dpkg-shlibdeps found and the hand-named cairo driver, no Essential package; the files are
# where Debian wants them; and the unpacked tree runs, the plotter finding its export module.
#   package_test.sh SOURCE_DIR PACKAGE_DIR VERSION
set -euo pipefail
source_dir=$1
package_dir=$2
version=$3
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
command -v lintian > /dev/null || fail "lintian is not installed (scripts/install-deps test)"

cmake -S "$source_dir" -B "$package_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DEXPR_BUILD_TESTS=OFF > /dev/null
log="$package_dir/package_test.log"
cmake --build "$package_dir" -j 2 > "$log" 2>&1 || { cat "$log"; fail "the Release build failed"; }
rm -f "$package_dir"/*.deb
(cd "$package_dir" && cpack -G DEB > "$log" 2>&1) || { cat "$log"; fail "cpack failed"; }
deb=$(echo "$package_dir"/exprworkbench_"$version"_*.deb)
[ -f "$deb" ] || fail "cpack made no package: $deb"

# lintian: every error fails, and so does a warning (the ones the programs' static linking
# raises are overridden, with the reason, in packaging/lintian-overrides).
report=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)
echo "$report"
! grep -qE '^[EW]: ' <<< "$report" || fail "lintian reports errors or warnings"

# The Depends.
control=$(dpkg-deb -I "$deb")
echo "$control"
depends=$(sed -n 's/^ Depends: //p' <<< "$control")
for wanted in 'libc6 (>= ' 'libplplot17 (>= ' 'plplot-driver-cairo'; do
  grep -qF "$wanted" <<< "$depends" || fail "Depends lacks $wanted: $depends"
done
! grep -q 'ncurses-base' <<< "$depends" || fail "Depends names the Essential ncurses-base"
grep -q '^ Maintainer: .*<[^@>]*@[^@>]*\.[a-z]*>$' <<< "$control" || fail "no maintainer address"
! grep -q 'localhost' <<< "$control" || fail "the maintainer is at localhost"

# The files.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/exprcalc ./usr/bin/exprlex ./usr/bin/exprpfx ./usr/bin/exprplot \
  ./usr/share/man/man1/exprcalc.1.gz \
  ./usr/share/doc/exprworkbench/copyright ./usr/share/doc/exprworkbench/changelog.gz \
  ./usr/share/bash-completion/completions/exprplot; do
  grep -qxF "$file" <<< "$contents" || fail "the package lacks $file"
done
# The export module: a private library, in usr/lib/<triplet>/<package>/ (no ldconfig call).
grep -qE '^\./usr/lib/[a-z0-9_]+-[a-z0-9_-]+/exprworkbench/exprplot-export\.so$' <<< "$contents" ||
  fail "the package lacks usr/lib/<triplet>/exprworkbench/exprplot-export.so"
! grep -q '^\./usr/libexec/' <<< "$contents" || fail "the package has files in usr/libexec/"

# Unpacked, the programs run and the plotter exports through the module in
# usr/lib/<triplet>/<package>/.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
(cd "$tree" && ./usr/bin/exprcalc -e 'x*x' --interval -1 1 5 > /dev/null &&
  PATH=/nonexistent ./usr/bin/exprplot --png plot.png)
[ -s "$tree/plot.png" ] || fail "the unpacked exprplot wrote no PNG"
echo "package $deb: lintian clean, Depends: $depends"
