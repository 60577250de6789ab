#include "quorin_math_c99f.h"

#include "quorin/math/log1p_expm1.hpp"

// Works in float throughout: the argument tests, then the platform's log1pf.
extern "C" float quorin_log1pf(float x) noexcept {
  return quorin::math::detail::log1p_imp(x, quorin::math::errno_policy());
}
