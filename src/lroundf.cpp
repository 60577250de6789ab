#include "quorin_math_c99f.h"

#include "quorin/math/rounding.hpp"

// Nearest long, halves away from zero; ERANGE and the extreme of long outside its range.
extern "C" long quorin_lroundf(float x) noexcept {
  return quorin::math::detail::lround_imp<long>(x, quorin::math::errno_policy());
}
