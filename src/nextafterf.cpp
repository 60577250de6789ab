#include "quorin_math_c99f.h"

#include <cmath>
#include <cstdint>

#include "quorin/math/next.hpp"

// One step from x toward y, in float.
extern "C" float quorin_nextafterf(float x, float y) noexcept {
  using namespace quorin::math;
  detail::min_shift_initializer<float>::force_instantiate();
  // One quiet comparison of x with y decides the usual cases; with a NaN on either side it
  // raises nothing the tests of the unordered path do not raise again.
  if (__builtin_expect(std::isunordered(x, y), 0))
    return detail::nextafter_unordered(x, y, errno_policy());
  if (__builtin_expect(x == y, 0)) return detail::nextafter_compared_equal(x, y, errno_policy());
  // Up when y > x, down when y < x; the direction goes in as a sign bit, not a branch.
  const std::uint32_t down = static_cast<std::uint32_t>(std::isless(y, x)) << 31;
  return detail::float_step(x, down, errno_policy());
}
