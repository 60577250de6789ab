#include "quorin_math_c99f.h"

#include <cmath>
#include <limits>

#include "quorin/math/log1p_expm1.hpp"
#include "quorin/math/log1p_expm1_fast.hpp"

namespace {

// The reference algorithm, out of line so that the fast path needs no stack frame.
[[gnu::noinline]] float reference_expm1f(float x) noexcept {
  using namespace quorin::math;
  using value_type = evaluation_type<float, errno_policy>;
  detail::expm1_initializer<value_type, forwarding_errno_policy, precision_53>::force_instantiate();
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
  return narrow_result<float>(detail::expm1_imp(z, precision_53(), forwarding_errno_policy()));
}

}  // namespace

extern "C" float quorin_expm1f(float x) noexcept {
  float fast;
  if (quorin::math::detail::expm1_fast(x, fast)) return fast;
  return reference_expm1f(x);
}
