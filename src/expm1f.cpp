#include "quorin_math_c99f.h"

#include "quorin/math/log1p_expm1_fast.hpp"
#include "quorin/math/entry_frames/expm1f_frame.hpp"

extern "C" float quorin_expm1f(float x) noexcept {
  float fast;
  if (quorin::math::detail::expm1_fast(x, fast)) return fast;
  return quorin::math::detail::reference_expm1f(x);
}
