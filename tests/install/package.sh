#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks that it holds exactly the
# installed files, with the shared object's SONAME and the -l link, and that a user's
# build works against its files unpacked.
#   package.sh BUILD_DIR BUILD_TYPE VERSION C_COMPILER CXX_COMPILER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 config=$(tr '[:upper:]' '[:lower:]' <<<"$2") version=$3 cc=$4 cxx=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >/dev/null
deb=$(echo "$work"/*.deb)
[ -f "$deb" ] || { echo "cpack made no .deb" >&2; exit 1; }

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 $7 $8 }' | sort >"$work/files"
cat <<LIST | sort >"$work/expected"
./usr/bin/quorin-math
./usr/include/quorin_math_c99f.h
./usr/lib/cmake/QuorinMathC99f/QuorinMathC99fConfig.cmake
./usr/lib/cmake/QuorinMathC99f/QuorinMathC99fConfigVersion.cmake
./usr/lib/cmake/QuorinMathC99f/QuorinMathC99fTargets-$config.cmake
./usr/lib/cmake/QuorinMathC99f/QuorinMathC99fTargets.cmake
./usr/lib/libquorin_math_c99f.so->libquorin_math_c99f.so.$version
./usr/lib/libquorin_math_c99f.so.$version
./usr/lib/pkgconfig/quorin_math_c99f.pc
LIST
diff -u "$work/expected" "$work/files" || { echo "package contents differ" >&2; exit 1; }

dpkg-deb -x "$deb" "$work/root"
soname=$(readelf -d "$work/root/usr/lib/libquorin_math_c99f.so.$version" |
  sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
[ "$soname" = "libquorin_math_c99f.so.$version" ] || { echo "SONAME is '$soname'" >&2; exit 1; }
[ "$(dpkg-deb -f "$deb" Package Version | tr '\n' ' ')" = "Package: quorin-math-c99f Version: $version " ] ||
  { echo "control fields: $(dpkg-deb -f "$deb" Package Version)" >&2; exit 1; }

"$here/consume.sh" --installed "$work/root/usr" "$cc" "$cxx"
echo "package contents: ok"
