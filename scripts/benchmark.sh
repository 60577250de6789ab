#!/usr/bin/env bash
# Times the library against the platform libm and writes docs/PERFORMANCE.md.
#   scripts/benchmark.sh [RUNS]       (default 12 runs)
# BUILD_DIR picks the build (default build/), BENCH_CPU the core to pin to (default the last),
# BENCH_DATA a directory to keep the raw runs in (bench/report.py RUN_DIR OUT.md redoes the report),
# BENCH_OUT the report to write (default docs/PERFORMANCE.md), BENCH_MIN_TIME the seconds
# each loop runs for at least (default 0.05).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${1:-12}
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
report=${BENCH_OUT:-$root/docs/PERFORMANCE.md}
min_time=${BENCH_MIN_TIME:-0.05}
started=$(date +%s)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target quorin-bench >/dev/null
bench=$build/bench/quorin-bench
library=$(ls "$build"/libquorin_math_c99f.so.*.*.* | head -1)

# BENCH_DATA keeps the raw runs in that directory; otherwise they go to a temporary one.
if [ -n "${BENCH_DATA:-}" ]; then
  work=$BENCH_DATA
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/default" "$work/generic"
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
  # The library takes its FMA path where the processor has FMA and AVX2.
  echo "fma: $(grep -qw fma /proc/cpuinfo && grep -qw avx2 /proc/cpuinfo && echo yes || echo no)"
  # A library that chooses its path at load names the variable that forces the generic one.
  echo "dispatch: $(grep -q QUORIN_MATH_CPU "$library" && echo yes || echo no)"
} >"$work/machine.txt"

# Runs one command with the library on the path named: "default" as it loads by itself,
# "generic" forced to its generic code.
on_path() {
  local path=$1
  shift
  if [ "$path" = generic ]; then
    env QUORIN_MATH_CPU=generic "$@"
  else
    env -u QUORIN_MATH_CPU "$@"
  fi
}

# Each run times both paths, the main inputs in every state (round-to-nearest, the directed
# modes, FTZ/DAZ) and then the ranges. Odd runs time the library first in each pair, the
# states in their order and the default path first; even runs the other way round.
for ((i = 1; i <= runs; i++)); do
  order=()
  paths=(default generic)
  if ((i % 2 == 0)); then
    order=(--libm-first --modes-reversed)
    paths=(generic default)
  fi
  for path in "${paths[@]}"; do
    echo "benchmark: run $i of $runs, $path path" >&2
    on_path "$path" taskset -c "$cpu" "$bench" "${order[@]}" --modes=all \
      --benchmark_min_time="$min_time" --benchmark_format=json \
      --benchmark_out="$work/$path/run$i.json" >/dev/null
    on_path "$path" taskset -c "$cpu" "$bench" "${order[@]}" --sets=ranges \
      --benchmark_min_time="$min_time" --benchmark_format=json \
      --benchmark_out="$work/$path/ranges$i.json" >/dev/null
  done
done

for path in default generic; do
  on_path "$path" "$bench" --fall-through --modes=all --sets=all >"$work/$path/fall_through.txt"
  echo "benchmark: counting instructions with callgrind, $path path" >&2
  on_path "$path" valgrind --tool=callgrind --callgrind-out-file="$work/$path/callgrind.out" \
    "$bench" --count >"$work/$path/count.txt" 2>/dev/null
done
echo "load_end: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$work/machine.txt"
echo "wall_seconds: $(($(date +%s) - started))" >>"$work/machine.txt"

mkdir -p "$(dirname "$report")"
python3 "$root/bench/report.py" "$work" "$report"
echo "benchmark: wrote $report in $(($(date +%s) - started)) s" >&2
