#include "quorin_math_c99f.h"

#include "quorin/math/code_path.hpp"
#include "quorin/math/entry_frames/erfcf_frame.hpp"
#include "quorin/math/erf_fast.hpp"
#include "quorin/math/erf_fast_fma.hpp"

namespace {

// The entry point on the FMA code path: its fast path inlined, the reference out of line.
[[gnu::noinline, gnu::aligned(64)]] QUORIN_MATH_FMA_TARGET float erfcf_fma(float x) noexcept {
  float fast;
  if (quorin::math::detail::erfc_fast_fma(x, fast)) return fast;
  return quorin::math::detail::reference_erfcf(x);
}

}  // namespace

// The FMA variant follows the code-path test, reached by one taken jump: with the generic
// code there, the FMA path took a taken branch to a jump (GCC makes no conditional tail
// call).
extern "C" [[gnu::aligned(64)]] float quorin_erfcf(float x) noexcept {
  if (__builtin_expect(quorin::math::detail::fma_path_selected(), 1)) return erfcf_fma(x);
  float fast;
  if (quorin::math::detail::erfc_fast(x, fast)) return fast;
  return quorin::math::detail::reference_erfcf(x);
}
