#include "quorin_math_c99f.h"

#include <cmath>
#include <cstdint>

#include "quorin/math/next.hpp"

// One step from x toward y; the direction is decided in long double, the step is a float
// step, so a y between x and its neighbour still gives the neighbour.
extern "C" float quorin_nexttowardf(float x, long double y) noexcept {
  using namespace quorin::math;
  // A NaN direction gives y's NaN.
  if (__builtin_expect(std::isnan(y), 0))
    return detail::nexttoward_nan_direction(x, y, errno_policy());
  const long double wide = x;  // exact
  if (wide == y) return x;
  const std::uint32_t down = static_cast<std::uint32_t>(!(y > wide)) << 31;
  return detail::float_step(x, down, errno_policy());
}
