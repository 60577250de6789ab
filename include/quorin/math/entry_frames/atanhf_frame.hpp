// quorin_atanhf's code after its fast path declines: the reference algorithm with the entry
// point's widening and narrowing, shared by the entry point and the tests.
#pragma once

#include "quorin/math/inverse_hyperbolic.hpp"

namespace quorin::math::detail {

// Out of line so that the fast path needs no stack frame.
[[gnu::noinline]] inline float reference_atanhf(float x) noexcept {
  using value_type = evaluation_type<float, errno_policy>;
  const value_type z = widen_argument(x);
  return narrow_result<float>(atanh_imp(z, forwarding_errno_policy()));
}

}  // namespace quorin::math::detail
