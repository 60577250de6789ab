#include "quorin_math_c99f.h"

#include <cmath>

#include "quorin/math/next.hpp"

// One step from x toward y; the direction is decided in long double, the step is a float
// step, so a y between x and its neighbour still gives the neighbour.
extern "C" float quorin_nexttowardf(float x, long double y) noexcept {
  using namespace quorin::math;
  // A NaN direction gives y's NaN; the conversion to float quiets it.
  if (std::isnan(y) && !std::isnan(x)) return static_cast<float>(y);
  const long double wide = x;  // exact
  if (y > wide) return detail::float_next_imp(x, errno_policy());
  if (wide == y) return x;
  return detail::float_prior_imp(x, errno_policy());
}
