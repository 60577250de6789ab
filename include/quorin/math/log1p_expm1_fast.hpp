// Fast path of expm1f: e^x - 1 from the exp kernel's reduction, answered only where the
// rounding test proves the float equal to the reference algorithm's.
//
// It answers normal x from -704 to 88 outside [2^-52, 2^-26) in magnitude: x itself below
// 2^-52, where the reference returns x exactly (so in every rounding mode), -1 below -25
// (e^x < 2^-36), and 2^(k/128) e^r - 1 with the 1 taken off before the small terms are added
// otherwise. It leaves to the reference: zeros and subnormal arguments (ERANGE),
// 2^-52 <= |x| < 2^-26, below -704 (the platform's exp may meet subnormal results and store
// ERANGE there), from 88 up (results near and beyond FLT_MAX), infinities, NaNs, directed rounding modes, and inputs whose double value lies
// within the margin of a float boundary. No subnormal value arises for the inputs answered,
// so it holds under flush-to-zero and denormals-are-zero as well.
#pragma once

#include <cstdint>

#include "quorin/math/exact_operations.hpp"
#include "quorin/math/exp_log_kernels.hpp"
#include "quorin/math/fast_path.hpp"

namespace quorin::math::detail {

// e^x - 1 for -25 <= x < 88 and |x| >= 2^-26: 2^e t_hi (1 + p) - 1 with the 1 taken off
// first, 2^e t_hi exact and formed in the exponent field. For k = 0 it is p itself. The
// table's low part is left out: at most half an ulp of t_hi, 2^-53 e^x, which next to the
// smallest result of k != 0 (|x| >= ln2/256, e^x / |e^x - 1| < 370) is 2^-44.47 of it.
// Relative error below 2^-44.4 with the rounding; measured 2^-47.85 over every float of
// [-25, -2^-26] and 2^-44.70 over [2^-26, 89), both next to |x| = ln2/256.
inline double expm1_fast_value(double x) noexcept {
  const exp_argument a = exp_reduce(x);
  const double p = exp_remainder(a.r);
  const std::uint64_t t = bits_of(kernel_tables::exp2_fractions[a.k & 127].hi);
  const double scale = double_from_bits(t + (static_cast<std::uint64_t>(a.k >> 7) << 52));
  return (scale - 1) + scale * p;
}

// E_f and E_r: expm1_imp's double value measured on every float of [-25, -2^-26] and
// [2^-26, 89) against MPFR (tools/error-bounds): 2^-51.94 and 2^-52.00, used times 4.
inline constexpr double expm1_fast_bound = 0x1.9p-45;       // 2^-44.36
inline constexpr double expm1_reference_bound = 0x1.1p-50;  // 2^-49.91 >= 4 x 2^-51.94

inline constexpr rounding_margin expm1_margin(expm1_fast_bound + expm1_reference_bound);

// The arguments outside 2^-26 <= |x| < 25, kept out of line so that the usual case is one
// well-predicted branch.
[[gnu::cold, gnu::noinline]] inline bool expm1_fast_edges(float x, float& result) noexcept {
  const std::uint32_t b = bits_of(x);
  const std::uint32_t a = b & 0x7fffffffu;
  if (a - 0x00800000u >= 0x7f800000u - 0x00800000u) return false;
  // |x| < 2^-52: the reference returns x itself.
  if (a < 0x25800000u) {
    result = x;
    return true;
  }
  if (a < 0x32800000u) return false;  // 2^-52 <= |x| < 2^-26
  if (b < 0x80000000u) {              // 25 <= x
    if (b >= 0x42b00000u || !round_to_nearest()) return false;  // x >= 88
    // e^88 < FLT_MAX / 2: far inside the float range.
    return expm1_margin.narrow_inside_range(expm1_fast_value(x), result);
  }
  if (a > 0x44300000u || !round_to_nearest()) return false;  // x < -704
  // x <= -25: e^x < 2^-36, so e^x - 1 rounds to -1.
  result = -1.0f;
  return true;
}

inline bool expm1_fast(float x, float& result) noexcept {
  const std::uint32_t a = bits_of(x) & 0x7fffffffu;
  if (__builtin_expect(a - 0x32800000u < 0x41c80000u - 0x32800000u, 1)) {  // 2^-26 <= |x| < 25
    if (!round_to_nearest()) return false;
    // 2^-26 < |e^x - 1| < e^25: far inside the float range.
    return expm1_margin.narrow_inside_range(expm1_fast_value(x), result);
  }
  return expm1_fast_edges(x, result);
}

}  // namespace quorin::math::detail
