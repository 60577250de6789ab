#include "quorin_math_c99f.h"

#include "quorin/math/inverse_hyperbolic.hpp"
#include "quorin/math/inverse_hyperbolic_fast.hpp"

namespace {

// The reference algorithm, out of line so that the fast path needs no stack frame.
// asinh reaches expm1 through sqrt1p_minus1, so this file constructs the expm1 warm-up too.
[[gnu::noinline]] float reference_asinhf(float x) noexcept {
  using namespace quorin::math;
  using value_type = evaluation_type<float, errno_policy>;
  detail::expm1_initializer<value_type, forwarding_errno_policy, precision_53>::force_instantiate();
  const value_type z = detail::widen_argument(x);
  return narrow_result<float>(detail::asinh_imp(z, forwarding_errno_policy()));
}

}  // namespace

extern "C" float quorin_asinhf(float x) noexcept {
  float fast;
  if (quorin::math::detail::asinh_fast(x, fast)) return fast;
  return reference_asinhf(x);
}
