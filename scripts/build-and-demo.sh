#!/usr/bin/env bash
# Builds the library and its tool in Release and prints the demonstration table.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORIN_MATH_REQUIRE_ALL=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
"$build/tools/quorin-math/quorin-math"
