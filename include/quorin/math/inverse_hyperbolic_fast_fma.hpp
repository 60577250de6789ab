// The FMA variants of the fast paths of inverse_hyperbolic_fast.hpp (atanh_fast's so far):
// the same ranges, filters, branches and rounding test, the same reductions, with the
// polynomials in fused steps and the logarithms from log_kernels_fma.hpp. Squares of floats
// and the sums with 1 that the plain evaluation forms exactly stay plain (a fused step
// would give the same double). Each has its own E_f rows (fast_path_bounds.hpp: fma), and
// returns, where it answers, the float the reference algorithm gives, as the plain one does.
#pragma once

#include <cmath>
#include <cstdint>

#include "quorin/math/code_path.hpp"
#include "quorin/math/inverse_hyperbolic_fast.hpp"
#include "quorin/math/log_kernels_fma.hpp"

namespace quorin::math::detail {

// atanh_fast_value on the fused pair of logarithms.
QUORIN_MATH_FMA_TARGET inline double atanh_fast_value_fma(float x) noexcept {
  alignas(16) static constexpr double_pair ones_and_sign[2] = {{1, 1}, {0, -0.0}};
  const double_pair* k = opaque_address(ones_and_sign);
  const double_pair logs = quick_log_pair_fma(k[0] + _mm_xor_pd(_mm_set1_pd(x), k[1]));
  return 0.5 * (logs[0] - logs[1]);
}

QUORIN_MATH_FMA_TARGET inline bool atanh_fast_fma(float x, float& result) noexcept {
  const std::uint32_t magnitude = bits_of(x) & 0x7fffffffu;
  if (magnitude - 0x32800000u > 0x3f7ffff0u - 0x32800000u) return false;
  if (magnitude < 0x39000000u) {  // |x| < 2^-13: the reference's series, in every mode
    result = static_cast<float>(atanh_series(double{x}));
    return true;
  }
  static constexpr rounding_margin margin(fma_margin_bound(fast_path_ranges::atanh),
                                          fma_directed_margin_bound(fast_path_ranges::atanh));
  const bool nearest = round_to_nearest();
  return narrow_in_mode(margin, atanh_fast_value_fma(x), result, nearest);
}

}  // namespace quorin::math::detail
