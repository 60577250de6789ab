#include "quorin_math_c99f.h"

#include "quorin/math/gamma_fast.hpp"
#include "quorin/math/entry_frames/tgammaf_frame.hpp"

extern "C" float quorin_tgammaf(float x) noexcept {
  float fast;
  if (quorin::math::detail::tgamma_fast(x, fast)) return fast;
  return quorin::math::detail::reference_tgammaf(x);
}
