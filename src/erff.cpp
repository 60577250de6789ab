#include "quorin_math_c99f.h"

#include "quorin/math/code_path.hpp"
#include "quorin/math/entry_frames/erff_frame.hpp"
#include "quorin/math/erf_fast.hpp"
#include "quorin/math/erf_fast_fma.hpp"

namespace {

// The entry point on the FMA code path: its fast path inlined, the reference out of line.
[[gnu::noinline]] QUORIN_MATH_FMA_TARGET float erff_fma(float x) noexcept {
  float fast;
  if (quorin::math::detail::erf_fast_fma(x, fast)) return fast;
  return quorin::math::detail::reference_erff(x);
}

}  // namespace

extern "C" float quorin_erff(float x) noexcept {
  if (quorin::math::detail::fma_path_selected()) return erff_fma(x);
  float fast;
  if (quorin::math::detail::erf_fast(x, fast)) return fast;
  return quorin::math::detail::reference_erff(x);
}
