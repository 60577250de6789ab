#include "quorin_math_c99f.h"

#include "quorin/math/rounding.hpp"

// Nearest integral value, halves away from zero; ERANGE and +-FLT_MAX when not finite.
extern "C" float quorin_roundf(float x) noexcept {
  return quorin::math::detail::round_imp(x, quorin::math::errno_policy());
}
