#!/usr/bin/env bash
# Configures the project as on a machine without GoogleTest, Google Benchmark and MPFR:
# the configure succeeds, leaving those parts out, and one message names the packages;
# with QUORIN_MATH_REQUIRE_ALL it stops with the same message.
#   configure-without-packages.sh SOURCE_DIR
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
without=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
         -DQUORIN_MPFR_INCLUDE="$work/no-mpfr")
cmake -S "$1" -B "$work/lean" "${without[@]}" >"$work/lean.log" 2>&1 ||
  { cat "$work/lean.log" >&2; echo "configuring without the packages failed" >&2; exit 1; }
for expected in "Left out for want of a package" "libmpfr-dev" "libgtest-dev" "libbenchmark-dev"; do
  grep -q -- "$expected" "$work/lean.log" || { echo "no '$expected' in the message" >&2; exit 1; }
done
[ "$(grep -c "CMake Warning" "$work/lean.log")" = 1 ] || { echo "not one message" >&2; exit 1; }
if cmake -S "$1" -B "$work/strict" "${without[@]}" -DQUORIN_MATH_REQUIRE_ALL=ON \
     >"$work/strict.log" 2>&1; then
  echo "QUORIN_MATH_REQUIRE_ALL did not stop the configure" >&2
  exit 1
fi
grep -q "libmpfr-dev" "$work/strict.log" || { echo "the error names no package" >&2; exit 1; }
echo "configure without the packages: ok"
