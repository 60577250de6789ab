#!/usr/bin/env bash
# Installs the build into a fresh prefix, then builds and runs a C program found through
# pkg-config and a C++ program found through find_package against that copy alone, and
# runs the installed tool. The build and source trees are never on any search path.
#   consume.sh BUILD_DIR C_COMPILER CXX_COMPILER         install, then use that copy
#   consume.sh --installed PREFIX C_COMPILER CXX_COMPILER   use a copy already in PREFIX
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$1" = --installed ]; then
  prefix=$2
  shift 2
else
  prefix=$work/prefix
  cmake --install "$1" --prefix "$prefix" >/dev/null
  shift
fi
cc=$1 cxx=$2

# pkg-config: only the installed .pc file is visible.
pcdir=$(dirname "$(find "$prefix" -name quorin_math_c99f.pc)")
export PKG_CONFIG_LIBDIR=$pcdir PKG_CONFIG_PATH=
flags=$(pkg-config --cflags --libs quorin_math_c99f)
libdir=$(pkg-config --variable=libdir quorin_math_c99f)
# shellcheck disable=SC2086
"$cc" -std=c99 -Wall -Wextra -Werror "$here/consumer.c" -o "$work/c-consumer" \
  $flags -Wl,-rpath,"$libdir"
env -u LD_LIBRARY_PATH "$work/c-consumer" "$prefix"

# find_package: only the prefix is searched, no package registry.
cmake -S "$here/cxx" -B "$work/cxx" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
  -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF >/dev/null
cmake --build "$work/cxx" >/dev/null
grep -q "^QuorinMathC99f_DIR:PATH=$prefix/" "$work/cxx/CMakeCache.txt" ||
  { echo "find_package did not find the installed package" >&2; exit 1; }
env -u LD_LIBRARY_PATH "$work/cxx/cxx-consumer" "$prefix"

# The installed tool reaches the installed library through its relative run path.
out=$(env -u LD_LIBRARY_PATH "$prefix/bin/quorin-math" log1pf -1)
grep -q 'errno   ERANGE' <<<"$out" || { echo "installed quorin-math: $out" >&2; exit 1; }
echo "installed consumers: ok"
