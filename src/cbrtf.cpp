#include "quorin_math_c99f.h"

#include "quorin/math/cbrt_fast.hpp"
#include "quorin/math/entry_frames/cbrtf_frame.hpp"

extern "C" float quorin_cbrtf(float x) noexcept {
  float fast;
  if (quorin::math::detail::cbrt_fast(x, fast)) return fast;
  return quorin::math::detail::reference_cbrtf(x);
}
