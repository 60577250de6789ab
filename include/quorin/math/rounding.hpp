// Rounding to integral values, and sign, order and magnitude. All of it works in float
// throughout: no promotion and no narrowing.
#pragma once

#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "quorin/math/error_handling.hpp"
#include "quorin/math/exact_operations.hpp"

namespace quorin::math::detail {

// The error report of the three rounding routines, out of line so that their usual paths
// need no stack frame; every one of them decides on the bit pattern. On a NaN the report's
// ordered comparison with zero raises invalid, as the finiteness test does where it comes
// first.
template <class R, class Policy>
__attribute__((noinline, cold)) R rounding_failure(float x, const Policy& pol,
                                                   const char* function) noexcept {
  return report_rounding_error<float, R>(x, pol, function, "Value %1% can not be represented");
}

// The unbiased exponent of x: 128 for infinities and NaNs, -127 for zeros and subnormals.
inline int exponent_of(std::uint32_t b) noexcept {
  return static_cast<int>((b >> 23) & 0xff) - 127;
}

// Nearest integral value, halves away from zero; a small x of either sign gives +0. The
// result is that of ceilf(x) lowered by one when it lies more than a half above x (floorf
// raised by one for x <= -0.5), done on the bit pattern: adding half a unit of the last
// integer place to the magnitude and clearing the fraction rounds the same way, exactly and
// without a flag, and no branch depends on the sign. From 2^23 up every float is integral.
template <class Policy>
float round_imp(float x, const Policy& pol) noexcept {
  static const char* const function = "quorin::math::round<%1%>(%1%)";
  std::uint32_t b = bits_of(x);
  const int e = exponent_of(b);
  if (e >= 23) return e == 128 ? rounding_failure<float>(x, pol, function) : x;
  if (e < -1) return 0.0f;  // -0.5 < x < 0.5
  if (e < 0) return float_from_bits((b & 0x80000000u) | 0x3f800000u);  // 0.5 <= |x| < 1
  const std::uint32_t fraction = 0x007fffffu >> e;
  b += (fraction + 1) >> 1;
  return float_from_bits(b & ~fraction);
}

// Toward zero: floorf for x >= 0 (-0 included) and ceilf below, which both clear the
// fraction bits of the magnitude and keep the sign, a zero result included.
template <class Policy>
float trunc_imp(float x, const Policy& pol) noexcept {
  static const char* const function = "quorin::math::trunc<%1%>(%1%)";
  const std::uint32_t b = bits_of(x);
  const int e = exponent_of(b);
  if (e >= 23) return e == 128 ? rounding_failure<float>(x, pol, function) : x;
  if (e < 0) return float_from_bits(b & 0x80000000u);
  return float_from_bits(b & ~(0x007fffffu >> e));
}

// The integer nearest to x, halves away from zero, of type R: the rounded value of
// round_imp converted, with its range test (-2^63 fits, 2^63 does not), computed on the
// integer side. With the significand m as an integer, x = m 2^(e-23); below 2^23 adding half
// of the last integer place and shifting rounds as round_imp does, above it the shift left
// is exact. Infinities and NaNs (e = 128) fail the range test with the rest.
template <class R, class Policy>
R lround_imp(float x, const Policy& pol) noexcept {
  static const char* const function = "quorin::math::lround<%1%>(%1%)";
  static_assert(std::numeric_limits<R>::digits == 63, "the range test assumes 64-bit results");
  const std::uint32_t b = bits_of(x);
  const int e = exponent_of(b);
  const std::uint64_t m = (b & 0x007fffffu) | 0x00800000u;
  std::uint64_t magnitude;
  if (e < 23) {
    if (e < -1) return 0;  // -0.5 < x < 0.5
    const int shift = 23 - e;
    magnitude = (m + (std::uint64_t(1) << (shift - 1))) >> shift;
  } else if (e < 63) {
    magnitude = m << (e - 23);
  } else {
    if (b == 0xdf000000u) return std::numeric_limits<R>::min();  // -2^63 itself
    return rounding_failure<R>(x, pol, function);
  }
  const std::uint64_t sign = -static_cast<std::uint64_t>(b >> 31);  // all ones when negative
  return static_cast<R>((magnitude ^ sign) - sign);
}

// |x| with the sign of y, by flipping the bit: every value, NaNs included, keeps its
// payload.
inline float copysign_imp(float x, float y) noexcept {
  // x unchanged when the sign bits agree, its sign inverted when they differ: the magnitude
  // bits of x with the sign bit of y, which the compiler's copysign forms with bit masks,
  // NaN payloads untouched and no branch on the data.
  return std::copysign(x, y);
}

// A single NaN is ignored; equal arguments (+0 and -0 included) give x.
inline float fmax_imp(float x, float y) noexcept {
  if (std::isnan(x)) return y;
  if (std::isnan(y)) return x;
  return y > x ? y : x;
}

inline float fmin_imp(float x, float y) noexcept {
  if (std::isnan(x)) return y;
  if (std::isnan(y)) return x;
  return x > y ? y : x;
}

// sqrt(x^2 + y^2) as a * sqrt(1 + (b/a)^2), so nothing overflows before the last product.
// Done in float, where each of its five operations rounds: within 2.03 ulp, measured on
// every x with its sampled partners y (docs/ACCURACY.md).
template <class Policy>
float hypot_imp(float x, float y, const Policy& pol) noexcept {
  static const char* const function = "quorin::math::hypot<%1%>(%1%,%1%)";
  constexpr float infinity = std::numeric_limits<float>::infinity();
  float a = std::fabs(x);
  float b = std::fabs(y);
  // An infinite argument wins even over a NaN. b is tested first: hypotf(sNaN, inf) then
  // returns before a signalling NaN in x meets a comparison, and raises no invalid.
  if (b == infinity) return report_overflow_error<float>(pol, function, "Overflow Error");
  if (a == infinity) return report_overflow_error<float>(pol, function, "Overflow Error");
  // Exchanged when b > a; with a NaN nothing is exchanged. maxss gives b > a ? b : a and
  // minss a < b ? a : b, NaN rules and flags included, so the exchange needs no branch,
  // which the unordered sizes of real arguments would mispredict.
  const __m128 va = _mm_set1_ps(a), vb = _mm_set1_ps(b);  // only the low lanes matter
  a = _mm_cvtss_f32(_mm_max_ss(vb, va));
  b = _mm_cvtss_f32(_mm_min_ss(va, vb));
  // b at most a * 2^-23 cannot change the float result; this also gives +0 for two zeros.
  if (a * std::numeric_limits<float>::epsilon() >= b) return a;
  float q = b / a;
  q = q * q;
  q = q + 1.0f;
  return a * std::sqrt(q);
}

}  // namespace quorin::math::detail
