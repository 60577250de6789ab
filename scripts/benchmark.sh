#!/usr/bin/env bash
# Times the library against the platform libm and writes docs/PERFORMANCE.md.
#   scripts/benchmark.sh [RUNS]       (default 6 runs)
# BUILD_DIR picks the build (default build/), BENCH_CPU the core to pin to (default the last),
# BENCH_DATA a directory to keep the raw runs in (bench/report.py RUN_DIR OUT.md redoes the report).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${1:-6}
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target quorin-bench >/dev/null
bench=$build/bench/quorin-bench

# BENCH_DATA keeps the raw runs in that directory; otherwise they go to a temporary one.
if [ -n "${BENCH_DATA:-}" ]; then
  work=$BENCH_DATA
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
{
  echo "cpu: $(lscpu | sed -n 's/^Model name: *//p' | head -1)"
  echo "cores: $(nproc)"
  echo "kernel: $(uname -sr)"
  echo "libc: $(ldd --version | head -1)"
  echo "compiler: $(c++ --version | head -1)"
  echo "commit: $(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet HEAD -- src include CMakeLists.txt || echo ' (library sources modified)')"
  echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "cpu_pinned: $cpu"
} >"$work/machine.txt"

# Odd runs time the library first in each pair, even runs the platform libm.
for ((i = 1; i <= runs; i++)); do
  order=()
  ((i % 2 == 0)) && order=(--libm-first)
  echo "benchmark: run $i of $runs" >&2
  taskset -c "$cpu" "$bench" "${order[@]}" --benchmark_min_time=0.1 \
    --benchmark_format=json --benchmark_out="$work/run$i.json" >/dev/null
done

# The throughput loops again with flush-to-zero and denormals-are-zero set, as -Ofast sets them.
for ((i = 1; i <= runs; i++)); do
  order=()
  ((i % 2 == 0)) && order=(--libm-first)
  echo "benchmark: FTZ/DAZ run $i of $runs" >&2
  taskset -c "$cpu" "$bench" "${order[@]}" --ftz-daz --benchmark_filter='^throughput/' \
    --benchmark_min_time=0.1 --benchmark_format=json --benchmark_out="$work/ftz$i.json" >/dev/null
done
"$bench" --fall-through >"$work/fall_through.txt"

echo "benchmark: counting instructions with callgrind" >&2
valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
  "$bench" --count >"$work/count.txt" 2>/dev/null

mkdir -p "$root/docs"
python3 "$root/bench/report.py" "$work" "$root/docs/PERFORMANCE.md"
echo "benchmark: wrote docs/PERFORMANCE.md" >&2
