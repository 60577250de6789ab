#include "quorin_math_c99f.h"

#include "quorin/math/code_path.hpp"
#include "quorin/math/entry_frames/acoshf_frame.hpp"
#include "quorin/math/inverse_hyperbolic_fast.hpp"
#include "quorin/math/inverse_hyperbolic_fast_fma.hpp"

namespace {

// The entry point on the FMA code path: its fast path inlined, the reference out of line.
[[gnu::noinline]] QUORIN_MATH_FMA_TARGET float acoshf_fma(float x) noexcept {
  float fast;
  if (quorin::math::detail::acosh_fast_fma(x, fast)) return fast;
  return quorin::math::detail::reference_acoshf(x);
}

}  // namespace

extern "C" float quorin_acoshf(float x) noexcept {
  if (quorin::math::detail::fma_path_selected()) return acoshf_fma(x);
  float fast;
  if (quorin::math::detail::acosh_fast(x, fast)) return fast;
  return quorin::math::detail::reference_acoshf(x);
}
