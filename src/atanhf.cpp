/*
 * Answers atanhf from a fast path, falling back to the reference.
 */
#include "quorin_math_c99f.h"

#include "quorin/math/inverse_hyperbolic_fast.hpp"
#include "quorin/math/entry_frames/atanhf_frame.hpp"

extern "C" float quorin_atanhf(float x) noexcept {
  float fast;
  // fast is read only when the call returns true.
  if (quorin::math::detail::atanh_fast(x, fast)) return fast;
  return quorin::math::detail::reference_atanhf(x);
}
