#include "quorin_math_c99f.h"

#include "quorin/math/erf_fast.hpp"
#include "quorin/math/entry_frames/erfcf_frame.hpp"

extern "C" float quorin_erfcf(float x) noexcept {
  float fast;
  if (quorin::math::detail::erfc_fast(x, fast)) return fast;
  return quorin::math::detail::reference_erfcf(x);
}
