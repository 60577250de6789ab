#include "quorin_math_c99f.h"

#include "quorin/math/inverse_hyperbolic.hpp"

// asinh reaches expm1 through sqrt1p_minus1, so this file constructs the expm1 warm-up too.
extern "C" float quorin_asinhf(float x) noexcept {
  using namespace quorin::math;
  using value_type = evaluation_type<float, errno_policy>;
  detail::expm1_initializer<value_type, forwarding_errno_policy, precision_53>::force_instantiate();
  const value_type z = detail::widen_argument(x);
  return narrow_result<float>(detail::asinh_imp(z, forwarding_errno_policy()));
}
