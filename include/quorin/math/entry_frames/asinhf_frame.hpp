// quorin_asinhf's code after its fast path declines: the reference algorithm with the entry
// point's widening, warm-up and narrowing, shared by the entry point and the tests.
#pragma once

#include "quorin/math/inverse_hyperbolic.hpp"

namespace quorin::math::detail {

// Out of line so that the fast path needs no stack frame. asinh reaches expm1 through
// sqrt1p_minus1, so this constructs the expm1 warm-up too.
[[gnu::noinline]] inline float reference_asinhf(float x) noexcept {
  using value_type = evaluation_type<float, errno_policy>;
  expm1_initializer<value_type, forwarding_errno_policy, precision_53>::force_instantiate();
  const value_type z = widen_argument(x);
  return narrow_result<float>(asinh_imp(z, forwarding_errno_policy()));
}

}  // namespace quorin::math::detail
