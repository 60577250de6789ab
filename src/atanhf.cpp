#include "quorin_math_c99f.h"

#include "quorin/math/inverse_hyperbolic.hpp"
#include "quorin/math/inverse_hyperbolic_fast.hpp"

namespace {

// The reference algorithm, out of line so that the fast path needs no stack frame.
[[gnu::noinline]] float reference_atanhf(float x) noexcept {
  using namespace quorin::math;
  using value_type = evaluation_type<float, errno_policy>;
  const value_type z = detail::widen_argument(x);
  return narrow_result<float>(detail::atanh_imp(z, forwarding_errno_policy()));
}

}  // namespace

extern "C" float quorin_atanhf(float x) noexcept {
  float fast;
  if (quorin::math::detail::atanh_fast(x, fast)) return fast;
  return reference_atanhf(x);
}
