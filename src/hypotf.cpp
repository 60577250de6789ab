#include "quorin_math_c99f.h"

#include "quorin/math/rounding.hpp"

// sqrt(x^2 + y^2) in float without intermediate overflow; ERANGE and +inf for an infinity.
extern "C" float quorin_hypotf(float x, float y) noexcept {
  return quorin::math::detail::hypot_imp(x, y, quorin::math::errno_policy());
}
