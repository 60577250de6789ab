#include "quorin_math_c99f.h"

#include <cstdint>

#include "quorin/math/code_path.hpp"
#include "quorin/math/log1p_expm1_fast.hpp"
#include "quorin/math/entry_frames/expm1f_frame.hpp"

namespace {

namespace detail = quorin::math::detail;

// The table path on the FMA code path: inlined here, the reference out of line.
[[gnu::noinline, gnu::aligned(64)]] QUORIN_MATH_FMA_TARGET float expm1f_table_fma(
    float x) noexcept {
  float fast;
  if (detail::expm1_table_path_fma(x, fast)) return fast;
  return detail::reference_expm1f(x);
}

}  // namespace

// The code path is read only for the table path's ranges: the other answers (x itself,
// x + x*x in float, near -1, -1) are the same code on both paths, and reach it with no
// second jump. 2^-52 <= |x| < 2^-26 comes first: its answer reads neither the mode nor the
// code path, and there the platform's function does little more than return, so that range
// takes no other test (the table path pays three instructions for it, not taken).
// The FMA variant is the code that follows the code-path test, so that it is reached by one
// taken jump: GCC makes no conditional tail call, and with the generic code there the FMA
// path took a taken branch to a jump (two). The generic path's taken branch to its own table
// code, in the same function, measured no slower.
// Both start on a cache line: where the entry point began 16 bytes into one, its first
// branch and its tiny and very negative answers fell in the next, and those ranges ran
// 12-19 % slower with no other change.
extern "C" [[gnu::aligned(64)]] float quorin_expm1f(float x) noexcept {
  const std::uint32_t b = detail::bits_of(x);
  float fast;
  if (__builtin_expect(detail::expm1_in_tiny_range(b), 0)) return detail::expm1_tiny(x);
  if (__builtin_expect(detail::expm1_in_table_range(b), 1)) {
    if (__builtin_expect(detail::fma_path_selected(), 1)) return expm1f_table_fma(x);
    if (detail::expm1_table_path(x, fast)) return fast;
  } else if (detail::expm1_fast_outside_table(x, b, fast)) {
    return fast;
  }
  return detail::reference_expm1f(x);
}
