// quorin_expm1f's code after its fast path declines: the reference algorithm with the entry
// point's conversion, warm-up and narrowing, shared by the entry point and the tests.
#pragma once

#include <cmath>
#include <limits>

#include "quorin/math/log1p_expm1.hpp"

namespace quorin::math::detail {

// Out of line so that the fast path needs no stack frame.
[[gnu::noinline]] inline float reference_expm1f(float x) noexcept {
  using value_type = evaluation_type<float, errno_policy>;
  expm1_initializer<value_type, forwarding_errno_policy, precision_53>::force_instantiate();
  // A plain conversion, the one entry point without widen_argument. Where expm1_imp returns
  // its argument (|z| below the double epsilon) x itself is handed back, so that a subnormal
  // x comes back whole under denormals-are-zero too, as it always has, whatever the compiler
  // makes of the conversion; narrow_result still decides errno on z. A NaN never takes that
  // path: the rational approximation's arithmetic quiets it.
  const value_type z = x;
  if (std::isless(std::fabs(z), std::numeric_limits<value_type>::epsilon())) {  // quiet: NaNs
    narrow_result<float>(z);
    return x;
  }
  return narrow_result<float>(expm1_imp(z, precision_53(), forwarding_errno_policy()));
}

}  // namespace quorin::math::detail
