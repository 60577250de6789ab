#!/usr/bin/env bash
# Builds everything in Release and runs the whole test suite, installing and packaging
# included; then builds the library, the tools and the tests again with AddressSanitizer
# and UndefinedBehaviorSanitizer and runs the tests there, and again with ThreadSanitizer
# for the thread tests (the whole suite runs there, so none is missed). Any sanitizer
# report fails the run.
#   BUILD_DIR (default build/) holds the Release tree; the others sit beside it with
#   -asan and -tsan appended. JOBS (default: the usable cores) bounds build and ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=${JOBS:-$(nproc)}
"$root/scripts/install-deps.sh"

started=$SECONDS
stage() { printf '\n== %s (%ds)\n' "$1" $((SECONDS - started)); }

stage "Release: build and test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORIN_MATH_REQUIRE_ALL=ON >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# A sanitizer's first report ends the process with a failure.
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:abort_on_error=1:second_deadlock_stack=1

sanitized_tree() {  # DIR FLAGS
  cmake -S "$root" -B "$1" -DCMAKE_BUILD_TYPE=Release -DQUORIN_MATH_REQUIRE_ALL=ON \
    -DCMAKE_C_FLAGS="$2" -DCMAKE_CXX_FLAGS="$2" >/dev/null
}

stage "AddressSanitizer and UndefinedBehaviorSanitizer: build and test"
sanitized_tree "$build-asan" \
  "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g"
cmake --build "$build-asan" -j "$jobs"
# A program linked against the installed copy would need the sanitizer runtime as well;
# installing and packaging are tested in the Release tree, and so is the proof against the
# models (label proof), which holds for the library as built for release.
ctest --test-dir "$build-asan" --output-on-failure -j "$jobs" -LE 'install|proof'

stage "ThreadSanitizer: build and test"
sanitized_tree "$build-tsan" "-fsanitize=thread -fno-omit-frame-pointer -g"
cmake --build "$build-tsan" -j "$jobs"
# The whole suite, so that every test that starts threads runs under it (the sampled
# sweep's workers included), whatever it is named; the proof against the models, whose
# workers share that pool, holds for the release build only.
ctest --test-dir "$build-tsan" --output-on-failure -j "$jobs" -LE 'install|proof'

stage "all stages passed"
