#include "quorin_math_c99f.h"

#include "quorin/math/rounding.hpp"

// x with the sign bit of y, bit for bit.
extern "C" float quorin_copysignf(float x, float y) noexcept {
  return quorin::math::detail::copysign_imp(x, y);
}
