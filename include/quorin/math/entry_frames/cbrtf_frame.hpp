// quorin_cbrtf's code after its fast path declines: the reference algorithm with the entry
// point's widening and conversion, shared by the entry point and the tests.
#pragma once

#include "quorin/math/cbrt.hpp"

namespace quorin::math::detail {

// Out of line so that the fast path needs no stack frame. A plain conversion of the result:
// the cube root of a float is zero, a NaN or a normal float, so no range check could fire.
[[gnu::noinline]] inline float reference_cbrtf(float x) noexcept {
  using value_type = evaluation_type<float, errno_policy>;
  const value_type z = widen_argument(x);
  return static_cast<float>(cbrt_imp(z, errno_policy()));
}

}  // namespace quorin::math::detail
