#include "quorin_math_c99f.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "quorin/math/next.hpp"

// One step from x toward y, in float.
extern "C" float quorin_nextafterf(float x, float y) noexcept {
  using namespace quorin::math;
  detail::min_shift_initializer<float>::force_instantiate();
  // A NaN direction is no direction: hand back y's NaN, quieted, rather than a number.
  if (std::isnan(y) && !std::isnan(x)) {
    std::uint32_t b;
    std::memcpy(&b, &y, sizeof b);
    b |= 0x00400000u;
    std::memcpy(&y, &b, sizeof b);
    return y;
  }
  if (y > x) return detail::float_next_imp(x, errno_policy());
  if (x == y) return x;  // x, not y: -0 toward +0 stays -0
  // y < x, or x is a NaN: the step down reports the NaN.
  return detail::float_prior_imp(x, errno_policy());
}
