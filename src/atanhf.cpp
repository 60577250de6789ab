#include "quorin_math_c99f.h"

#include "quorin/math/inverse_hyperbolic.hpp"

extern "C" float quorin_atanhf(float x) noexcept {
  using namespace quorin::math;
  using value_type = evaluation_type<float, errno_policy>;
  const value_type z = detail::widen_argument(x);
  return narrow_result<float>(detail::atanh_imp(z, forwarding_errno_policy()));
}
