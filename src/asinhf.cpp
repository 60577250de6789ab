#include "quorin_math_c99f.h"

#include "quorin/math/code_path.hpp"
#include "quorin/math/entry_frames/asinhf_frame.hpp"
#include "quorin/math/inverse_hyperbolic_fast.hpp"
#include "quorin/math/inverse_hyperbolic_fast_fma.hpp"

namespace {

// The entry point on the FMA code path: its fast path inlined, the reference out of line.
[[gnu::noinline]] QUORIN_MATH_FMA_TARGET float asinhf_fma(float x) noexcept {
  float fast;
  if (quorin::math::detail::asinh_fast_fma(x, fast)) return fast;
  return quorin::math::detail::reference_asinhf(x);
}

}  // namespace

extern "C" float quorin_asinhf(float x) noexcept {
  if (__builtin_expect(quorin::math::detail::fma_path_selected(), 1)) return asinhf_fma(x);
  float fast;
  if (quorin::math::detail::asinh_fast(x, fast)) return fast;
  return quorin::math::detail::reference_asinhf(x);
}
