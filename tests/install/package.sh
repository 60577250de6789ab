#!/usr/bin/env bash
# Builds the three Debian packages from the build tree and checks that each holds exactly
# its files, that their control fields and dependencies are as a Debian user expects, that
# lintian reports no error, and that a user's build works against their files unpacked.
#   package.sh BUILD_DIR BUILD_TYPE VERSION C_COMPILER CXX_COMPILER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 config=$(tr '[:upper:]' '[:lower:]' <<<"$2") version=$3 cc=$4 cxx=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
lib=./usr/lib/$multiarch
runtime=libquorin-math-c99f$version dev=libquorin-math-c99f-dev tool=quorin-math

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; echo "cpack failed" >&2; exit 1; }
deb() { echo "$work/${1}_${version}_$arch.deb"; }
for p in $runtime $dev $tool; do
  [ -f "$(deb $p)" ] || { echo "cpack made no $(basename "$(deb $p)")" >&2; exit 1; }
done

contents() {  # PACKAGE: its files and links, directories left out
  dpkg-deb -c "$(deb "$1")" | awk '$1 !~ /^d/ { print $6 $7 $8 }' | sort
}
expect() {  # PACKAGE, then the expected list on standard input
  sort >"$work/expected"
  contents "$1" >"$work/files"
  diff -u "$work/expected" "$work/files" || { echo "$1: contents differ" >&2; exit 1; }
}
docs() { printf './usr/share/doc/%s/changelog.gz\n./usr/share/doc/%s/copyright\n' "$1" "$1"; }

{ echo "$lib/libquorin_math_c99f.so.$version"; docs $runtime; } | expect $runtime

{
  echo "./usr/include/quorin_math_c99f.h"
  for f in Config ConfigVersion Targets Targets-$config; do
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
  docs $dev
} | expect $dev

{ echo "./usr/bin/quorin-math"; echo "./usr/share/man/man1/quorin-math.1.gz"; docs $tool; } |
  expect $tool

field() { dpkg-deb -f "$(deb "$1")" "$2"; }
fail() { echo "$*" >&2; exit 1; }
# The shared object: its SONAME names the package, its shlibs and symbols files say so,
# ldconfig runs on installation, and its dependencies come from the binary.
dpkg-deb -x "$(deb $runtime)" "$work/root"
soname=$(readelf -d "$work/root/$lib/libquorin_math_c99f.so.$version" |
  sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
[ "$soname" = "libquorin_math_c99f.so.$version" ] || fail "SONAME is '$soname'"
dpkg-deb -e "$(deb $runtime)" "$work/control"
grep -qx "libquorin_math_c99f $version $runtime (= $version)" "$work/control/shlibs" ||
  fail "shlibs: $(cat "$work/control/shlibs")"
[ "$(grep -c '@Base' "$work/control/symbols")" = 26 ] || fail "symbols: not the 26 exports"
grep -qx "activate-noawait ldconfig" "$work/control/triggers" || fail "no ldconfig trigger"
grep -q 'libc6' <<<"$(field $runtime Depends)" || fail "$runtime: Depends $(field $runtime Depends)"
# The development files need exactly this runtime; only the tool needs MPFR.
[ "$(field $dev Depends)" = "$runtime (= $version)" ] || fail "$dev: Depends $(field $dev Depends)"
grep -q "$runtime (>= $version)" <<<"$(field $tool Depends)" || fail "$tool: Depends $(field $tool Depends)"
for p in $runtime $dev; do
  if grep -q mpfr <<<"$(field $p Depends)"; then fail "$p depends on MPFR"; fi
done
grep -q mpfr <<<"$(field $tool Depends)" || fail "$tool does not depend on MPFR"
for p in $runtime $dev $tool; do
  [ "$(field $p Version)" = "$version" ] || fail "$p: Version $(field $p Version)"
  synopsis=$(field $p Description | sed -n 1p)
  [ ${#synopsis} -lt 80 ] || fail "$p: synopsis of ${#synopsis} characters"
  [ "$(field $p Description | wc -l)" -gt 2 ] || fail "$p: no extended description"
done
if file -L "$work/root/$lib/libquorin_math_c99f.so.$version" | grep 'not stripped' >/dev/null; then
  fail "the shared object is not stripped"
fi
dpkg-deb -x "$(deb $tool)" "$work/root"
file "$work/root/usr/bin/quorin-math" | grep ', stripped' >/dev/null || fail "quorin-math is not stripped"

# lintian: no error (its warnings are listed in the README).
for p in $runtime $dev $tool; do
  lintian --fail-on error "$(deb $p)" || fail "lintian reports errors on $p"
done

dpkg-deb -x "$(deb $dev)" "$work/root"
"$here/consume.sh" --installed "$work/root/usr" "$cc" "$cxx"
echo "packages: ok"
