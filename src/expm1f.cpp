#include "quorin_math_c99f.h"

#include "quorin/math/log1p_expm1.hpp"

extern "C" float quorin_expm1f(float x) noexcept {
  using namespace quorin::math;
  using value_type = evaluation_type<float, errno_policy>;
  detail::expm1_initializer<value_type, forwarding_errno_policy, precision_53>::force_instantiate();
  const value_type z = detail::widen_argument(x);
  return narrow_result<float>(detail::expm1_imp(z, precision_53(), forwarding_errno_policy()));
}
