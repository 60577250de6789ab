// The FMA variants of acosh_fast, asinh_fast and atanh_fast (inverse_hyperbolic_fast.hpp):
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

// acosh_near_one: sqrt(2y) (1 + y q(y)), q in Estrin's form and the last step fused.
QUORIN_MATH_FMA_TARGET inline double acosh_near_one_fma(double y) noexcept {
  const double* c = acosh_near_one_coefficients;
  const double root = sqrt_sd_vex(y + y);
  const double y2 = y * y;
  const double high = __builtin_fma(y2, c[4], __builtin_fma(y, c[3], c[2]));
  const double yq = y * __builtin_fma(y2, high, __builtin_fma(y, c[1], c[0]));
  return __builtin_fma(root, yq, root);
}

QUORIN_MATH_FMA_TARGET inline double acosh_fast_value_fma(float x) noexcept {
  const double z = x;
  if (bits_of(x) < 0x3f840000u) return acosh_near_one_fma(z - 1);  // z - 1 exact
  if (bits_of(x) > 0x4c800000u) return quick_log_fma(z + z);
  return quick_log_fma(z + sqrt_sd_vex(z * z - 1));
}

// asinh_odd: x + x^3 q(x^2), the last step fused.
QUORIN_MATH_FMA_TARGET inline double asinh_odd_fma(double x) noexcept {
  const double* c = asinh_odd_coefficients;
  const double x2 = x * x;
  const double q = __builtin_fma(x2, __builtin_fma(x2, c[2], c[1]), c[0]);
  return __builtin_fma(x2 * x, q, x);
}

QUORIN_MATH_FMA_TARGET inline double asinh_fast_value_fma(float x) noexcept {
  const double z = x;
  if ((bits_of(x) & 0x7fffffffu) < 0x3d800000u) return asinh_odd_fma(z);
  const double a = std::fabs(z);
  double value = (bits_of(x) & 0x7fffffffu) > 0x4c800000u
                     ? quick_log_fma(a + a)
                     : quick_log_fma(a + sqrt_sd_vex(a * a + 1));
  const double sign = std::copysign(0.0, z);
  asm("vorpd %1, %0, %0" : "+x"(value) : "x"(sign));
  return value;
}

// atanh_fast_value on the fused pair of logarithms.
QUORIN_MATH_FMA_TARGET inline double atanh_fast_value_fma(float x) noexcept {
  alignas(16) static constexpr double_pair ones_and_sign[2] = {{1, 1}, {0, -0.0}};
  const double_pair* k = opaque_address(ones_and_sign);
  const double_pair logs = quick_log_pair_fma(k[0] + _mm_xor_pd(_mm_set1_pd(x), k[1]));
  return 0.5 * (logs[0] - logs[1]);
}

QUORIN_MATH_FMA_TARGET inline bool acosh_fast_fma(float x, float& result) noexcept {
  if (bits_of(x) - 0x3f800001u > 0x7f7fffffu - 0x3f800001u) return false;
  static constexpr rounding_margin margin(fma_margin_bound(fast_path_ranges::acosh),
                                          fma_directed_margin_bound(fast_path_ranges::acosh));
  return margin.narrow_inside_range_in_any_mode(acosh_fast_value_fma(x), result);
}

// asinh_narrow with the mode read by round_to_nearest_fma, below 2^-13 only.
QUORIN_MATH_FMA_TARGET inline bool asinh_narrow_fma(const rounding_margin& margin, double y,
                                                    float x, std::uint32_t magnitude,
                                                    float& result) noexcept {
  if (magnitude >= 0x39000000u) return margin.narrow_inside_range_in_any_mode(y, result);
  if (__builtin_expect(round_to_nearest_fma(), 1)) {
    return margin.narrow_inside_range(y, result, rounding::nearest);
  }
  result = static_cast<float>(asinh_series(double{x}));  // |x| < 2^-13, a directed mode
  return true;
}

QUORIN_MATH_FMA_TARGET inline bool asinh_fast_fma(float x, float& result) noexcept {
  const std::uint32_t magnitude = bits_of(x) & 0x7fffffffu;
  if (magnitude - 0x32800000u > 0x7f7fffffu - 0x32800000u) return false;
  static constexpr rounding_margin margin(
      fma_margin_bound(fast_path_ranges::asinh),
      fma_directed_margin_bound(fast_path_ranges::asinh_directed));
  return asinh_narrow_fma(margin, asinh_fast_value_fma(x), x, magnitude, result);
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
  return margin.narrow_inside_range_in_any_mode(atanh_fast_value_fma(x), result);
}

}  // namespace quorin::math::detail
