// Fast path of expm1f: e^x - 1 through the exp kernel's table of 2^(j/128) and a short
// polynomial of its own, answered only where the rounding test proves the float equal to the
// reference algorithm's.
//
// It answers normal x from -704 to 88 outside [2^-52, 2^-26) in magnitude: x itself below
// 2^-52, where the reference returns x exactly (so in every rounding mode), -1 below -25
// (e^x < 2^-36), and 2^(k/128) 2^(r/128) - 1 with the 1 taken off before the small terms are
// added otherwise. It leaves to the reference: zeros and subnormal arguments (ERANGE),
// 2^-52 <= |x| < 2^-26, below -704 (the platform's exp may meet subnormal results and store
// ERANGE there), from 88 up (results near and beyond FLT_MAX), infinities, NaNs, directed
// rounding modes, and inputs whose double value lies within the margin of a float boundary.
// No subnormal value arises for the inputs answered, so it holds under flush-to-zero and
// denormals-are-zero as well.
#pragma once

#include <cstdint>

#include "quorin/math/exact_operations.hpp"
#include "quorin/math/exp_log_kernels.hpp"
#include "quorin/math/fast_path.hpp"
#include "quorin/math/fast_path_bounds.hpp"

namespace quorin::math::detail {

// 2^(j/128) for j = 0 .. 127, the exp kernel's heads, as bit patterns less j << 45: adding
// the bits of x 128/ln2 + 1.5 * 2^52 shifted left by 45, whose low bits hold k = 128 e + j,
// then cancels j and puts e in the exponent field, so that 2^e t_hi takes one addition.
struct expm1_scale_table {
  std::uint64_t bits[128];
};
inline constexpr expm1_scale_table expm1_scales = [] {
  expm1_scale_table t{};
  for (std::uint64_t j = 0; j < 128; ++j) {
    t.bits[j] = __builtin_bit_cast(std::uint64_t, kernel_tables::exp2_fractions[j].hi) - (j << 45);
  }
  return t;
}();

// 2^(r/128) - 1 for |r| <= 1/2: degree 4, relative error below 2^-44.01
// (tools/approximations/expm1_fast.sollya).
inline constexpr double expm1_remainder_coefficients[4] = {
    0x1.62e42fefa3892p-8, 0x1.ebfbdff82c8b7p-17, 0x1.c6b0985c1c045p-26, 0x1.3b2ab6fa9c672p-35,
};

// e^x - 1 for -25 <= x < 88 and |x| >= 2^-26: with t = x 128/ln2 rounded, k = round(t) and
// r = t - k (exact, |r| <= 1/2), it is 2^e t_hi (1 + p) - 1 for k = 128 e + j, the 1 taken off
// first; 2^e t_hi is exact, and so is 2^e t_hi - 1 for e >= -1. For k = 0 it is p itself.
// Reducing in units of ln2/128 takes no split constant: the roundings of t and of 128/ln2
// move the argument by at most 2^-52 |x|, which is at most 2^-52 (1 + |x|) of e^x - 1, below
// 2^-45.4 up to 88. The table's low part is left out: at most half an ulp of t_hi, 2^-53 e^x,
// which next to the smallest result of k != 0 (|x| >= ln2/256, e^x / |e^x - 1| < 370) is
// 2^-44.47 of it; there the polynomial's 2^-44.01 weighs at most 1.003 times, and the
// roundings add about 6 x 2^-53: relative error below 2^-43.2, largest next to |x| = ln2/256.
inline double expm1_fast_value(double x) noexcept {
  const double t = x * exp_constants::inverse_step;
  const double shifted = t + exp_shift;
  const double r = t - (shifted - exp_shift);
  const double scale =
      double_from_bits(expm1_scales.bits[bits_of(shifted) & 127] + (bits_of(shifted) << 45));
  const double* c = expm1_remainder_coefficients;
  const double p = r * (c[0] + r * (c[1] + r * (c[2] + r * c[3])));
  return (scale - 1) + scale * p;
}

// E_f is the bound above, 2^-43.2, rounded up.
inline constexpr rounding_margin expm1_margin(margin_bound(fast_path_ranges::expm1));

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
