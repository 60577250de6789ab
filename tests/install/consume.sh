#!/usr/bin/env bash
# Installs the build into a fresh prefix, then builds and runs C programs found through
# pkg-config (one on the shared object, one linked statically through pkg-config --static),
# and C and C++ programs found through find_package (quorin::math_c99f and
# quorin::math_c99f_static; the C project enables no C++ compiler) against that copy alone,
# and runs the installed tool. The build and source trees are never on any search path.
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
libdir=$(pkg-config --variable=libdir quorin_math_c99f)
version=$(pkg-config --modversion quorin_math_c99f)
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Werror "$here/consumer.c" -o "$work/c-consumer" \
  $(pkg-config --cflags --libs quorin_math_c99f) -Wl,-rpath,"$libdir"
env -u LD_LIBRARY_PATH "$work/c-consumer" "$prefix"
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Werror -static "$here/consumer.c" -o "$work/c-consumer-static" \
  $(pkg-config --static --cflags --libs quorin_math_c99f)
env -u LD_LIBRARY_PATH "$work/c-consumer-static" --static

# find_package: only the prefix is searched, no package registry.
configure() {  # BUILD_DIR [-DVAR=VALUE...]
  local dir=$1
  shift
  cmake -S "$here/cxx" -B "$dir" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
    -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF "$@" >/dev/null 2>&1
}
configure "$work/cxx" -DQUORIN_WANT_VERSION="$version" ||
  { echo "find_package(QuorinMathC99f $version) failed" >&2; exit 1; }
cmake --build "$work/cxx" >/dev/null
grep -q "^QuorinMathC99f_DIR:PATH=$prefix/" "$work/cxx/CMakeCache.txt" ||
  { echo "find_package did not find the installed package" >&2; exit 1; }
env -u LD_LIBRARY_PATH "$work/cxx/cxx-consumer" "$prefix"
env -u LD_LIBRARY_PATH "$work/cxx/cxx-consumer-static" --static
# A C-only project: the static target names the C++ runtime the C compiler does not link.
cmake -S "$here/c" -B "$work/c" -DCMAKE_C_COMPILER="$cc" -DQUORIN_WANT_VERSION="$version" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
  -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF >"$work/c.log" 2>&1 ||
  { cat "$work/c.log" >&2; echo "the C project does not configure" >&2; exit 1; }
cmake --build "$work/c" >"$work/c.log" 2>&1 ||
  { cat "$work/c.log" >&2; echo "the C project does not build" >&2; exit 1; }
env -u LD_LIBRARY_PATH "$work/c/c-consumer" "$prefix"
env -u LD_LIBRARY_PATH "$work/c/c-consumer-static" --static
# Each release is its own ABI: a request for any other version is refused.
for other in 1.0 "${version%.*}" "${version%.*}.99" 99.0.0; do
  if configure "$work/cxx-$other" -DQUORIN_WANT_VERSION="$other"; then
    echo "find_package(QuorinMathC99f $other) accepted version $version" >&2
    exit 1
  fi
done

# The installed tool reaches the installed library through its run path, or, installed
# under /usr, through the loader's own search path.
tool=$prefix/bin/quorin-math
if readelf -d "$tool" | grep RUNPATH >/dev/null; then
  out=$(env -u LD_LIBRARY_PATH "$tool" log1pf -1)
else
  out=$(LD_LIBRARY_PATH=$libdir "$tool" log1pf -1)
fi
grep -q 'errno   ERANGE' <<<"$out" || { echo "installed quorin-math: $out" >&2; exit 1; }
echo "installed consumers: ok"
