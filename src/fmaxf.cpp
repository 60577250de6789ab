#include "quorin_math_c99f.h"

#include "quorin/math/rounding.hpp"

// The larger argument, bit for bit; a single NaN is ignored.
extern "C" float quorin_fmaxf(float x, float y) noexcept {
  return quorin::math::detail::fmax_imp(x, y);
}
