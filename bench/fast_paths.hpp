// The fast paths in front of the reference algorithms, compiled into the benchmark from the
// library's own headers, so that it can report how many of its inputs each one answers.
#pragma once

#include <string_view>

namespace quorin_bench {

// True with the float when the fast path answers x; false when the call falls through to the
// reference algorithm.
using fast_path = bool (*)(float x, float& result);

// The fast path of a function by its C99 name, on the code path the library loads with (the
// FMA variant where the processor has it, unless QUORIN_MATH_CPU=generic); null for a
// function without one.
fast_path fast_path_of(std::string_view name);

}  // namespace quorin_bench
