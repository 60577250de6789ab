#!/usr/bin/env bash
# Builds the source package and the three binary packages from a copy of the source tree, as
# a distribution does (dpkg-buildpackage -us -uc, debian/rules), and checks that lintian
# finds nothing to report on the .changes (source and binaries) beyond its informational
# tags, that each package holds exactly its files, that their control fields, symbols and
# dependencies are as a Debian user expects, that every binary is linked with full RELRO
# and no run path, and that a user's build works against their files unpacked.
# The packages' own test run is left out (nocheck): this suite is that run.
#   package.sh SOURCE_DIR VERSION C_COMPILER CXX_COMPILER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$1 version=$2 cc=$3 cxx=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
lib=./usr/lib/$multiarch
runtime=libquorin-math-c99f$version dev=libquorin-math-c99f-dev tool=quorin-math
fail() { echo "$*" >&2; exit 1; }

# The source tree as a fresh clone has it: no VCS data, no build trees.
tree=$work/quorin-math-c99f-$version
mkdir "$tree"
tar -C "$source_dir" --exclude-vcs --exclude-tag-all=CMakeCache.txt -cf - . | tar -C "$tree" -xf -
jobs=$(nproc)
[ "$jobs" -le 4 ] || jobs=4
(cd "$tree" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" DEB_BUILD_PROFILES=nocheck \
  dpkg-buildpackage -us -uc) >"$work/build.log" 2>&1 ||
  { tail -50 "$work/build.log" >&2; fail "dpkg-buildpackage failed"; }
deb() { echo "$work/${1}_${version}_$arch.deb"; }
changes=$work/quorin-math-c99f_${version}_$arch.changes
for f in "$(deb $runtime)" "$(deb $dev)" "$(deb $tool)" "$changes" \
         "$work/quorin-math-c99f_$version.dsc" "$work/quorin-math-c99f_$version.tar.xz"; do
  [ -f "$f" ] || fail "dpkg-buildpackage made no $(basename "$f")"
done

# lintian, pedantic and with its informational tags: nothing at all (the README says so).
lintian -I --pedantic "$changes" 2>&1 | grep -v '^running with root privileges' >"$work/lintian" || true
[ ! -s "$work/lintian" ] || { cat "$work/lintian" >&2; fail "lintian reports tags"; }

contents() {  # PACKAGE: its files and links, directories left out
  dpkg-deb -c "$(deb "$1")" | awk '$1 !~ /^d/ { print $6 $7 $8 }' | sort
}
expect() {  # PACKAGE, then the expected list on standard input
  sort >"$work/expected"
  contents "$1" >"$work/files"
  diff -u "$work/expected" "$work/files" || fail "$1: contents differ"
}
docs() { printf './usr/share/doc/%s/changelog.gz\n./usr/share/doc/%s/copyright\n' "$1" "$1"; }

{ echo "$lib/libquorin_math_c99f.so.$version"; docs $runtime; } | expect $runtime

{
  echo "./usr/include/quorin_math_c99f.h"
  for f in Config ConfigVersion Targets Targets-release; do
    echo "$lib/cmake/QuorinMathC99f/QuorinMathC99f$f.cmake"
  done
  echo "$lib/libquorin_math_c99f.a"
  echo "$lib/libquorin_math_c99f.so->libquorin_math_c99f.so.$version"
  echo "$lib/pkgconfig/quorin_math_c99f.pc"
  # One page per family; every other exported name links to its family's page.
  while read -r page names; do
    echo "./usr/share/man/man3/$page.3.gz"
    for n in $names; do echo "./usr/share/man/man3/$n.3.gz->$page.3.gz"; done
  done <<PAGES
quorin_log1pf quorin_expm1f
quorin_erff quorin_erfcf
quorin_tgammaf quorin_lgammaf
quorin_acoshf quorin_asinhf quorin_atanhf
quorin_cbrtf
quorin_roundf quorin_truncf quorin_lroundf quorin_llroundf
quorin_copysignf quorin_fmaxf quorin_fminf quorin_hypotf
quorin_nextafterf quorin_nexttowardf
quorin::math::tr1::fpclassify quorin::math::tr1::isnan quorin::math::tr1::isnormal quorin::math::tr1::isinf quorin::math::tr1::isfinite quorin::math::tr1::signbit
PAGES
  echo "./usr/share/man/man7/quorin-math-porting.7.gz"
  echo "./usr/share/doc/$dev/ACCURACY.md"
  echo "./usr/share/doc/$dev/PERFORMANCE.md"
  docs $dev
} | expect $dev

{ echo "./usr/bin/quorin-math"; echo "./usr/share/man/man1/quorin-math.1.gz"; docs $tool; } |
  expect $tool

field() { dpkg-deb -f "$(deb "$1")" "$2"; }
# The shared object: its SONAME names the package, its shlibs and symbols files say so
# (with the -dev package for Build-Depends), ldconfig runs on installation, and its
# dependencies come from the binary.
dpkg-deb -x "$(deb $runtime)" "$work/root"
soname=$(readelf -d "$work/root/$lib/libquorin_math_c99f.so.$version" |
  sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
[ "$soname" = "libquorin_math_c99f.so.$version" ] || fail "SONAME is '$soname'"
dpkg-deb -e "$(deb $runtime)" "$work/control"
grep -qx "libquorin_math_c99f $version $runtime (>= $version)" "$work/control/shlibs" ||
  fail "shlibs: $(cat "$work/control/shlibs")"
[ "$(grep -c '@Base' "$work/control/symbols")" = 26 ] || fail "symbols: not the 26 exports"
grep -qx "\* Build-Depends-Package: $dev" "$work/control/symbols" ||
  fail "symbols: no Build-Depends-Package"
grep -qx "activate-noawait ldconfig" "$work/control/triggers" || fail "no ldconfig trigger"
grep -q 'libc6' <<<"$(field $runtime Depends)" || fail "$runtime: Depends $(field $runtime Depends)"
# The development files need exactly this runtime, and the C++ runtime's development files
# for a static link (a C program's included); only the tool needs MPFR.
[ "$(field $dev Depends)" = "$runtime (= $version), libstdc++-12-dev | libstdc++-dev" ] ||
  fail "$dev: Depends $(field $dev Depends)"
grep -q "$runtime (>= $version)" <<<"$(field $tool Depends)" || fail "$tool: Depends $(field $tool Depends)"
for p in $runtime $dev; do
  if grep -q mpfr <<<"$(field $p Depends)"; then fail "$p depends on MPFR"; fi
  [ "$(field $p Multi-Arch)" = same ] || fail "$p: Multi-Arch '$(field $p Multi-Arch)'"
done
grep -q mpfr <<<"$(field $tool Depends)" || fail "$tool does not depend on MPFR"
for p in $runtime $dev $tool; do
  [ "$(field $p Version)" = "$version" ] || fail "$p: Version $(field $p Version)"
  synopsis=$(field $p Description | sed -n 1p)
  [ ${#synopsis} -lt 80 ] || fail "$p: synopsis of ${#synopsis} characters"
  [ "$(field $p Description | wc -l)" -gt 2 ] || fail "$p: no extended description"
done
dpkg-deb -x "$(deb $tool)" "$work/root"
# Stripped, bound at load time with read-only relocations, and no run path: under /usr the
# loader finds the library itself.
for binary in "$work/root/$lib/libquorin_math_c99f.so.$version" "$work/root/usr/bin/quorin-math"; do
  if file -L "$binary" | grep 'not stripped' >/dev/null; then fail "$binary is not stripped"; fi
  dynamic=$(readelf -d "$binary")
  grep -q 'BIND_NOW' <<<"$dynamic" || fail "$binary: not linked with -z now"
  readelf -lW "$binary" | grep -q GNU_RELRO || fail "$binary: no RELRO segment"
  if grep -E 'RPATH|RUNPATH' <<<"$dynamic"; then fail "$binary carries a run path"; fi
done

dpkg-deb -x "$(deb $dev)" "$work/root"
# The manual pages cite the reports where the package puts them.
zcat "$work/root/usr/share/man/man3/quorin_erff.3.gz" | sed 's/\\-/-/g' |
  grep -q "/usr/share/doc/$dev/ACCURACY.md" ||
  fail "quorin_erff(3) does not cite /usr/share/doc/$dev/ACCURACY.md"
"$here/consume.sh" --installed "$work/root/usr" "$cc" "$cxx"
echo "packages: ok"
