#include "quorin_math_c99f.h"

#include "quorin/math/rounding.hpp"

// The smaller argument, bit for bit; a single NaN is ignored.
extern "C" float quorin_fminf(float x, float y) noexcept {
  return quorin::math::detail::fmin_imp(x, y);
}
