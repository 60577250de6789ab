#include "quorin_math_c99f.h"

#include "quorin/math/rounding.hpp"

// Toward zero; ERANGE and +-FLT_MAX when not finite.
extern "C" float quorin_truncf(float x) noexcept {
  return quorin::math::detail::trunc_imp(x, quorin::math::errno_policy());
}
