#include "quorin_math_c99f.h"

#include "quorin/math/code_path.hpp"
#include "quorin/math/gamma_fast.hpp"
#include "quorin/math/entry_frames/lgammaf_frame.hpp"

namespace {

// The entry point on the FMA code path: its fast path inlined, the reference out of line.
[[gnu::noinline, gnu::flatten]] QUORIN_MATH_FMA_TARGET float lgammaf_fma(float x) noexcept {
  float fast;
  if (quorin::math::detail::lgamma_fast_fma(x, fast)) return fast;
  return quorin::math::detail::reference_lgammaf_out_of_line(x);
}

}  // namespace

extern "C" float quorin_lgammaf(float x) noexcept {
  if (quorin::math::detail::fma_path_selected()) return lgammaf_fma(x);
  float fast;
  if (quorin::math::detail::lgamma_fast(x, fast)) return fast;
  return quorin::math::detail::reference_lgammaf(x);
}
