#include "quorin_math_c99f.h"

#include <cmath>
#include <cstdint>

#include "quorin/math/next.hpp"

// One step from x toward y, in float.
extern "C" float quorin_nextafterf(float x, float y) noexcept {
  using namespace quorin::math;
  detail::min_shift_initializer<float>::force_instantiate();
  // A NaN direction is no direction: hand back y's NaN, quieted, rather than a number.
  if (std::isnan(y) && !std::isnan(x))
    return detail::float_from_bits(detail::bits_of(y) | 0x00400000u);
  if (x == y) return x;  // x, not y: -0 toward +0 stays -0
  // Up when y > x; down when y < x, or x is a NaN, which the step down reports. The
  // direction goes in as a sign bit, not a branch.
  const std::uint32_t down = static_cast<std::uint32_t>(!(y > x)) << 31;
  return detail::float_step(x, down, errno_policy());
}
