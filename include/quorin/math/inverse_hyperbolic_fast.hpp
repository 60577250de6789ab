// Fast paths for acosh, asinh and atanh: acosh and asinh write their function as ln(1 + t) for
// a t formed in a few exact or singly rounded operations and take the logarithm with
// quick_log1p, atanh as half of ln(1 + x) - ln(1 - x), whose two logarithms of exact arguments
// quick_log_pair takes at once. Each returns the narrowed value only when the rounding margin
// shows it is the float that acosh_imp, asinh_imp or atanh_imp gives. They answer, in
// round-to-nearest,
//
//   acosh:  1 < x <= 2^26;
//   asinh:  2^-26 <= |x| <= 2^26;
//   atanh:  2^-26 <= |x| <= 1 - 2^-20;
//
// and leave to the reference algorithm every other input: x = 1 (the exact zero) and x < 1 for
// acosh (EDOM), |x| >= 1 for atanh (the poles and EDOM) and the sixteen floats below 1 in
// magnitude next to its poles, the infinities, NaNs and zeros, below 2^-26 the floats that
// asinh and atanh return unchanged (exactly, raising no flag; the subnormal ones with ERANGE),
// and above 2^26 the asymptotic form ln x + ln 2 of acosh and asinh, a single logarithm, whose
// 1.7 billion floats the error bounds below do not cover. No answered input has an error:
// every result lies between 2^-27 and 19, far from the float range's edges, so the margin
// tests only the midpoints. The directed rounding modes always take the reference algorithm.
//
// Nothing here meets a subnormal number on the inputs it answers, so flush-to-zero and
// denormals-are-zero leave the results unchanged. The only flag raised is inexact, which the
// reference algorithm raises on every one of these inputs.
#pragma once

#include <cstdint>

#include "quorin/math/exact_operations.hpp"
#include "quorin/math/exp_log_kernels.hpp"
#include "quorin/math/fast_path.hpp"

namespace quorin::math::detail {

// The square root by the SSE instruction: correctly rounded, and with no errno path around it.
inline double sse_sqrt(double v) noexcept {
  double root;
  asm("sqrtsd %1, %0" : "=x"(root) : "x"(v));
  return root;
}

// The bounds of the margins, relative. E_f: quick_log1p's 2^-48.0 plus the roundings of t,
// each carried into ln(1 + t) with a weight of at most 1: 2^-53 (acosh), 2^-52.4 (asinh); for
// atanh the rounding of the difference, 2^-53, and no rounding of an argument. E_r: the
// reference algorithm's double value. Both measured against MPFR by tools/error-bounds on
// every float each path answers, per branch of the reference:
//
//   acosh  (1, 1.5)        E_r 2^-52.02  E_f 2^-48.15
//          [1.5, 2^26]     E_r 2^-51.93  E_f 2^-51.37
//   asinh  [2^-26, 2^-13)  E_r 2^-52.99  E_f 2^-51.94
//          [2^-13, 0.5)    E_r 2^-51.88  E_f 2^-48.13
//          [0.5, 2^26]     E_r 2^-51.48  E_f 2^-51.33
//   atanh  [2^-26, 2^-13)  E_r 2^-52.96  E_f 2^-51.94   (both signs)
//          [2^-13, 0.5)    E_r 2^-52.01  E_f 2^-48.28   (both signs)
//          [0.5, 1-2^-20]  E_r 2^-52.33  E_f 2^-51.24   (negative; E_r 2^-52.41 positive)
//
// (1.09 billion floats, 47 minutes on 10 busy threads; MPFR's value was taken to 64 bits,
// 2^-11 of the errors measured, rather than the tool's 128. atanh's rows again for its
// present formula at the tool's 128 bits: 226 million floats, 15 minutes on 4 threads, the
// same E_r to the last digit shown.) E_f is used as 2^-47.68,
// above the largest measured, 2^-48.13; E_r as 2^-49, at least 4 times each function's largest
// measured E_r (2^-51.93, 2^-51.48, 2^-52.01). Their sum, 2^-47.2, is a margin of 57 units
// of the last place, and about 2 inputs in 10^7 fall through.
inline constexpr double acosh_fast_bound = 0x1.4p-48;
inline constexpr double acosh_reference_bound = 0x1p-49;
inline constexpr double asinh_fast_bound = 0x1.4p-48;
inline constexpr double asinh_reference_bound = 0x1p-49;
inline constexpr double atanh_fast_bound = 0x1.4p-48;
inline constexpr double atanh_reference_bound = 0x1p-49;

// acosh x = ln(x + sqrt(x^2 - 1)) = ln(1 + t), t = (x - 1) + sqrt(x^2 - 1). Below 2^24,
// x - 1 and x^2 - 1 are exact, so t carries two roundings (the root's and the sum's), and
// d ln(1 + t) / ln(1 + t) <= dt / t here: t adds at most 2^-52 relative. x + sqrt(x^2 - 1),
// the same 1 + t to an ulp, is ready one addition sooner for the table lookup.
inline double acosh_fast_value(float x) noexcept {
  const double z = x;
  const double root = sse_sqrt(z * z - 1);
  return quick_log1p((z - 1) + root, z + root);
}

// asinh |x| = ln(1 + t), t = |x| + x^2 / (1 + sqrt(x^2 + 1)): no cancellation for any x, and
// five roundings in t, each weighed by at most 1 in the result. |x| + sqrt(x^2 + 1) is 1 + t
// to a few ulps, and the table lookup starts from it while the division runs.
inline double asinh_fast_value(float x) noexcept {
  const double a = float_from_bits(bits_of(x) & 0x7fffffffu);
  const double a2 = a * a;
  const double root = sse_sqrt(a2 + 1);
  return quick_log1p(a + a2 / (1 + root), a + root);
}

// atanh x = (ln(1 + x) - ln(1 - x)) / 2: 1 + x and 1 - x are exact, and the two logarithms
// have opposite signs, so the difference adds magnitudes and keeps their relative error. It
// needs no division, whose latency would stand before the table lookup, and the two lanes
// of quick_log_pair run side by side. Swapping the lanes negates the difference exactly, so
// the value is exactly odd and carries the sign of x.
inline double atanh_fast_value(float x) noexcept {
  // {1, 1} and the sign of the second lane, as memory operands.
  alignas(16) static constexpr double_pair ones_and_sign[2] = {{1, 1}, {0, -0.0}};
  const double_pair* k = opaque_address(ones_and_sign);
  const double_pair logs = quick_log_pair(k[0] + _mm_xor_pd(_mm_set1_pd(x), k[1]));
  return 0.5 * (logs[0] - logs[1]);
}

// Each returns true with the result when it answers x, false to leave x to the reference.

inline bool acosh_fast(float x, float& result) noexcept {
  // 1 < x <= 2^26: negative x have the sign bit set and fall outside as unsigned patterns.
  if (bits_of(x) - 0x3f800001u > 0x4c800000u - 0x3f800001u) return false;
  static constexpr rounding_margin margin(acosh_fast_bound + acosh_reference_bound);
  return round_to_nearest() && margin.narrow_inside_range(acosh_fast_value(x), result);
}

// asinh is odd, and narrowing in round-to-nearest is symmetric, so the float of -x is the
// negated float of |x|. (atanh's value carries its sign itself. E_r is measured on both
// signs for atanh from 0.5 up, where its reference is not exactly odd; asinh_imp is, by its
// reflection, and atanh_imp below 0.5.)
inline bool narrow_with_sign_of(float x, double magnitude_value, const rounding_margin& margin,
                                float& result) noexcept {
  float magnitude;
  if (!(round_to_nearest() && margin.narrow_inside_range(magnitude_value, magnitude))) {
    return false;
  }
  result = float_from_bits(bits_of(magnitude) | (bits_of(x) & 0x80000000u));
  return true;
}

inline bool asinh_fast(float x, float& result) noexcept {
  // 2^-26 <= |x| <= 2^26.
  if ((bits_of(x) & 0x7fffffffu) - 0x32800000u > 0x4c800000u - 0x32800000u) return false;
  static constexpr rounding_margin margin(asinh_fast_bound + asinh_reference_bound);
  return narrow_with_sign_of(x, asinh_fast_value(x), margin, result);
}

inline bool atanh_fast(float x, float& result) noexcept {
  // 2^-26 <= |x| <= 1 - 2^-20.
  if ((bits_of(x) & 0x7fffffffu) - 0x32800000u > 0x3f7ffff0u - 0x32800000u) return false;
  static constexpr rounding_margin margin(atanh_fast_bound + atanh_reference_bound);
  return round_to_nearest() && margin.narrow_inside_range(atanh_fast_value(x), result);
}

}  // namespace quorin::math::detail
