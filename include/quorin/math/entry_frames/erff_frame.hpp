// quorin_erff's code after its fast path declines: the reference algorithm with the entry
// point's widening, warm-up and narrowing, shared by the entry point and the tests.
#pragma once

#include "quorin/math/erf.hpp"

namespace quorin::math::detail {

// Out of line so that the fast path needs no stack frame.
[[gnu::noinline]] inline float reference_erff(float x) noexcept {
  using value_type = evaluation_type<float, errno_policy>;
  erf_initializer<value_type, forwarding_errno_policy, precision_53>::force_instantiate();
  const value_type z = widen_argument(x);
  return narrow_result<float>(erf_imp(z, false, forwarding_errno_policy(), precision_53()));
}

}  // namespace quorin::math::detail
