#include "quorin_math_c99f.h"

#include "quorin/math/erf.hpp"
#include "quorin/math/erf_fast.hpp"

namespace {

// The reference algorithm, out of line so that the fast path needs no stack frame.
[[gnu::noinline]] float reference_erfcf(float x) noexcept {
  using namespace quorin::math;
  using value_type = evaluation_type<float, errno_policy>;
  detail::erf_initializer<value_type, forwarding_errno_policy, precision_53>::force_instantiate();
  const value_type z = detail::widen_argument(x);
  return narrow_result<float>(detail::erf_imp(z, true, forwarding_errno_policy(), precision_53()));
}

}  // namespace

extern "C" float quorin_erfcf(float x) noexcept {
  float fast;
  if (quorin::math::detail::erfc_fast(x, fast)) return fast;
  return reference_erfcf(x);
}
