#include "quorin_math_c99f.h"

#include "quorin/math/code_path.hpp"
#include "quorin/math/entry_frames/erff_frame.hpp"
#include "quorin/math/erf_fast.hpp"
#include "quorin/math/erf_fast_fma.hpp"

namespace {

// The entry point on the FMA code path: its fast path inlined, the reference out of line.
[[gnu::noinline, gnu::aligned(64)]] QUORIN_MATH_FMA_TARGET float erff_fma(float x) noexcept {
  float fast;
  if (quorin::math::detail::erf_fast_fma(x, fast)) return fast;
  return quorin::math::detail::reference_erff(x);
}

}  // namespace

// The FMA variant follows the code-path test, reached by one taken jump: with the generic
// code there, the FMA path took a taken branch to a jump (GCC makes no conditional tail
// call).
extern "C" [[gnu::aligned(64)]] float quorin_erff(float x) noexcept {
  if (__builtin_expect(quorin::math::detail::fma_path_selected(), 1)) return erff_fma(x);
  float fast;
  if (quorin::math::detail::erf_fast(x, fast)) return fast;
  return quorin::math::detail::reference_erff(x);
}
