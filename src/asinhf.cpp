#include "quorin_math_c99f.h"

#include "quorin/math/inverse_hyperbolic_fast.hpp"
#include "quorin/math/entry_frames/asinhf_frame.hpp"

extern "C" float quorin_asinhf(float x) noexcept {
  float fast;
  if (quorin::math::detail::asinh_fast(x, fast)) return fast;
  return quorin::math::detail::reference_asinhf(x);
}
