// quorin_tgammaf's code after its fast path declines: the reference algorithm under the
// guard that leaves the caller's flags as found, shared by the entry point and the tests.
#pragma once

#include "quorin/math/gamma.hpp"

namespace quorin::math::detail {

// Inlined into the entry point, as it always was.
[[gnu::always_inline]] inline float reference_tgammaf(float x) noexcept {
  // The guard is set up before the argument is widened: widening a signalling NaN raises
  // invalid, and that flag must not reach the caller either.
  fp_exception_guard guard;
  const double z = widen_argument(x);
  return narrow_result<float>(gamma_imp(z, forwarding_errno_policy(), lanczos::lanczos13m53()));
}

// The same out of line, for the FMA variant's entry point: the reference is not compiled for
// that target.
[[gnu::noinline]] inline float reference_tgammaf_out_of_line(float x) noexcept {
  return reference_tgammaf(x);
}

}  // namespace quorin::math::detail
