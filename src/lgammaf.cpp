#include "quorin_math_c99f.h"

#include "quorin/math/gamma.hpp"
#include "quorin/math/gamma_fast.hpp"

extern "C" float quorin_lgammaf(float x) noexcept {
  using namespace quorin::math;
  float result;
  if (detail::lgamma_fast(x, result)) return result;
  detail::lgamma_initializer<double, forwarding_errno_policy>::force_instantiate();
  // The guard is set up before the argument is widened: widening a signalling NaN raises
  // invalid, and that flag must not reach the caller either.
  fp_exception_guard guard;
  const double z = detail::widen_argument(x);
  return narrow_result<float>(
      detail::lgamma_imp(z, forwarding_errno_policy(), lanczos::lanczos13m53()));
}
