#!/usr/bin/env bash
# Runs the README's lines for an installation under /usr/local as written (less sudo), in a
# private mount namespace: /usr/local an empty tmpfs, /etc a copy whose loader cache ldconfig
# may rewrite. The demonstration program must run; and the same lines without ldconfig must
# leave it unable to find the library, so that the paragraph says what a user has to do.
# Exits 77 (skipped) where no mount namespace can be made.
#   usr-local.sh BUILD_DIR README C_COMPILER
set -euo pipefail
build=$1 readme=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unshare --map-root-user --mount true 2>/dev/null || { echo "no mount namespace: skipped"; exit 77; }

# The README's block with the /usr/local install, and its demonstration program.
awk '/^```sh$/ { block = ""; inside = 1; next }
     /^```$/ && inside { if (block ~ /--prefix \/usr\/local/) { printf "%s", block; exit }
                         inside = 0; next }
     inside { block = block $0 "\n" }' "$readme" | sed 's/^sudo //' >"$work/lines.sh"
grep -q ldconfig "$work/lines.sh" || { echo "the README's /usr/local lines run no ldconfig" >&2; exit 1; }
awk '/^```c$/ { inside = 1; next } /^```$/ && inside { exit } inside' "$readme" >"$work/demo.c"
grep -q quorin_expm1f "$work/demo.c" || { echo "no demonstration program in the README" >&2; exit 1; }
ln -s "$(cd "$build" && pwd)" "$work/build"
grep -v '^ldconfig' "$work/lines.sh" >"$work/without-ldconfig.sh"

cat >"$work/namespace.sh" <<'INNER'
set -euo pipefail
cd "$1"
mkdir etc
cp -a /etc/. etc/ 2>/dev/null || true
mount -t tmpfs tmpfs /usr/local
mount --bind etc /etc
bash -e "$2"
INNER
if ! unshare --map-root-user --mount bash "$work/namespace.sh" "$work" "$work/lines.sh" \
    >"$work/out" 2>&1; then
  cat "$work/out" >&2
  echo "the README's /usr/local lines fail" >&2
  exit 1
fi
grep -qx '0.00100050017' "$work/out" || { cat "$work/out" >&2; echo "demo printed no result" >&2; exit 1; }
rm -rf "$work/etc"
if unshare --map-root-user --mount bash "$work/namespace.sh" "$work" \
    "$work/without-ldconfig.sh" >"$work/out" 2>&1; then
  echo "the program ran without ldconfig: the README's step is not needed" >&2
  exit 1
fi
grep -q 'libquorin_math_c99f.so.*cannot open' "$work/out" ||
  { cat "$work/out" >&2; echo "without ldconfig it failed otherwise" >&2; exit 1; }
echo "README /usr/local lines: ok (and the program finds no library without ldconfig)"
