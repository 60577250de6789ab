#include "quorin_math_c99f.h"

#include "quorin/math/cbrt.hpp"
#include "quorin/math/cbrt_fast.hpp"

// A plain conversion of the result: the cube root of a float is zero, a NaN or a normal
// float, so no range check could fire.
namespace {

// The reference algorithm, out of line so that the fast path needs no stack frame.
[[gnu::noinline]] float reference_cbrtf(float x) noexcept {
  using namespace quorin::math;
  using value_type = evaluation_type<float, errno_policy>;
  const value_type z = detail::widen_argument(x);
  return static_cast<float>(detail::cbrt_imp(z, errno_policy()));
}

}  // namespace

extern "C" float quorin_cbrtf(float x) noexcept {
  float fast;
  if (quorin::math::detail::cbrt_fast(x, fast)) return fast;
  return reference_cbrtf(x);
}
