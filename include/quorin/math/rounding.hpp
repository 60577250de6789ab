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

// Single SSE instructions on scalars, for what the compiler would not emit alone: maxss and
// minss (dest > src ? dest : src and dest < src ? dest : src, NaN rules and flags included),
// sqrtss with no errno test, and roundss toward zero with the inexact flag suppressed.
// Volatile, so that none of them is moved onto a path it was not on, where its flags would
// show.
inline float max_ss(float dest, float src) noexcept {
  asm volatile("maxss %1, %0" : "+x"(dest) : "x"(src));
  return dest;
}
inline float min_ss(float dest, float src) noexcept {
  asm volatile("minss %1, %0" : "+x"(dest) : "x"(src));
  return dest;
}
// mask ? if_set : if_clear for a mask from an SSE comparison, chosen with bit operations, which
// hand the chosen argument back bit for bit: maxss and minss, and a branch the compiler turns
// into them, return a subnormal argument as zero under denormals-are-zero. The empty asm
// statements keep the compiler from folding the selection back into maxss or minss.
inline float select_ss(__m128 mask, float if_set, float if_clear) noexcept {
  __m128 set, clear;
  asm("" : "=x"(set) : "0"(if_set));
  asm("" : "=x"(clear) : "0"(if_clear));
  return _mm_cvtss_f32(_mm_or_ps(_mm_and_ps(mask, set), _mm_andnot_ps(mask, clear)));
}
// The lane mask of a < b, an ordered comparison (the state's comparison: under
// denormals-are-zero a subnormal compares as zero).
inline __m128 less_ss(float a, float b) noexcept {
  __m128 va, vb;
  asm("" : "=x"(va) : "0"(a));
  asm("" : "=x"(vb) : "0"(b));
  return _mm_cmplt_ss(va, vb);
}
inline float sqrt_ss(float x) noexcept {
  asm volatile("sqrtss %0, %0" : "+x"(x));
  return x;
}

__attribute__((target("sse4.1"))) inline float trunc_ss(float x) noexcept {
  asm volatile("roundss $11, %0, %0" : "+x"(x));  // 11: toward zero, no inexact
  return x;
}

// An infinity or a NaN, tested in the SSE register itself with SSE4.1's ptest, an integer
// operation that raises no flag: its carry says that no bit of the exponent mask is clear
// in x. One instruction and its jump, where the bits would first move to an integer register.
__attribute__((target("sse4.1"))) inline bool exponent_all_ones(float x) noexcept {
  alignas(16) static constexpr std::uint32_t exponent_mask[4] = {0x7f800000u, 0, 0, 0};
  bool all_ones;
  asm("ptest %1, %2" : "=@ccc"(all_ones) : "m"(exponent_mask), "x"(x));
  return all_ones;
}

// Nearest integral value, halves away from zero; a small x of either sign gives +0. The
// result is that of ceilf(x) lowered by one when it lies more than a half above x (floorf
// raised by one for x <= -0.5), done on the bit pattern: adding half a unit of the last
// integer place to the magnitude and clearing the fraction rounds the same way, exactly and
// without a flag, and no branch depends on the sign. From 2^23 up every float is integral.
template <class Policy>
__attribute__((noinline)) float round_general(float x, const Policy& pol) noexcept {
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

// 1 <= |x| < 2^23 in one unsigned test on the bits: the usual arguments, which have an
// integer part and a fraction. The difference is the exponent e (0 to 22) shifted into place.
inline bool has_integer_and_fraction(std::uint32_t b) noexcept {
  return (b & 0x7fffffffu) - 0x3f800000u < 0x4b000000u - 0x3f800000u;
}
inline int integer_binade(std::uint32_t b) noexcept {
  return static_cast<int>(((b & 0x7fffffffu) - 0x3f800000u) >> 23);
}

// The usual case inline, with no taken jump; everything else goes to round_general.
template <class Policy>
inline float round_imp(float x, const Policy& pol) noexcept {
  const std::uint32_t b = bits_of(x);
  if (__builtin_expect(has_integer_and_fraction(b), 1)) {
    const std::uint32_t fraction = 0x007fffffu >> integer_binade(b);
    return float_from_bits((b + ((fraction + 1) >> 1)) & ~fraction);
  }
  return round_general(x, pol);
}

// Toward zero: floorf for x >= 0 (-0 included) and ceilf below, which both clear the
// fraction bits of the magnitude and keep the sign, a zero result included.
template <class Policy>
__attribute__((noinline)) float trunc_general(float x, const Policy& pol) noexcept {
  static const char* const function = "quorin::math::trunc<%1%>(%1%)";
  const std::uint32_t b = bits_of(x);
  const int e = exponent_of(b);
  if (e >= 23) return e == 128 ? rounding_failure<float>(x, pol, function) : x;
  if (e < 0) return float_from_bits(b & 0x80000000u);
  return float_from_bits(b & ~(0x007fffffu >> e));
}

// On any x86-64: the usual case inline, everything else in trunc_general.
template <class Policy>
inline float trunc_imp(float x, const Policy& pol) noexcept {
  const std::uint32_t b = bits_of(x);
  if (__builtin_expect(has_integer_and_fraction(b), 1))
    return float_from_bits(b & ~(0x007fffffu >> integer_binade(b)));
  return trunc_general(x, pol);
}

// With SSE4.1: roundss truncates in one instruction, with the inexact flag suppressed and
// whatever the rounding mode; it gives the bits of trunc_imp for every finite x, a zero's
// sign and denormals-are-zero included, and raises none of the five flags for them.
// Infinities and NaNs go to trunc_general.
template <class Policy>
__attribute__((target("sse4.1"))) inline float trunc_imp_sse41(float x,
                                                               const Policy& pol) noexcept {
  if (__builtin_expect(exponent_all_ones(x), 0)) return trunc_general(x, pol);
  return trunc_ss(x);
}

// The integer nearest to x, halves away from zero, of type R: the rounded value of
// round_imp converted, with its range test (-2^63 fits, 2^63 does not), computed on the
// integer side. With the significand m as an integer, x = m 2^(e-23); below 2^23 adding half
// of the last integer place and shifting rounds as round_imp does, above it the shift left
// is exact. Infinities and NaNs (e = 128) fail the range test with the rest.
template <class R, class Policy>
__attribute__((noinline)) R lround_general(float x, const Policy& pol) noexcept {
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

// The usual case inline: 0.5 <= |x| < 2^23, one unsigned test whose difference, shifted
// down, is k = e + 1 (0 to 23). The significand m shifted left by k holds |x| 2^24 exactly
// (in 47 bits at most); adding 2^23, half a unit, and dropping 24 bits rounds halves away
// from zero, as lround_general's added half does. The rounded magnitude is at most 2^23.
template <class R, class Policy>
inline R lround_imp(float x, const Policy& pol) noexcept {
  const std::uint32_t b = bits_of(x);
  const std::uint32_t above_half = (b & 0x7fffffffu) - 0x3f000000u;
  if (__builtin_expect(above_half < 0x4b000000u - 0x3f000000u, 1)) {
    const std::uint64_t m = (b & 0x007fffffu) | 0x00800000u;
    const std::uint64_t magnitude = ((m << (above_half >> 23)) + 0x00800000u) >> 24;
    const std::uint64_t sign = -static_cast<std::uint64_t>(b >> 31);  // all ones when negative
    return static_cast<R>((magnitude ^ sign) - sign);
  }
  return lround_general<R>(x, pol);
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
// The chosen argument comes back bit for bit in every state (select_ss).
inline float fmax_imp(float x, float y) noexcept {
  if (std::isnan(x)) return y;
  if (std::isnan(y)) return x;
  return select_ss(less_ss(x, y), y, x);  // y > x ? y : x
}

inline float fmin_imp(float x, float y) noexcept {
  if (std::isnan(x)) return y;
  if (std::isnan(y)) return x;
  return select_ss(less_ss(y, x), y, x);  // x > y ? y : x
}

// hypot with an infinite argument: +inf and an overflow error, even next to a NaN. |y| is
// compared with infinity first, and that comparison stays for its flag: hypotf(inf, sNaN)
// raises invalid there, while hypotf(sNaN, inf) returns before a signalling NaN in x meets a
// comparison and raises none.
template <class Policy>
__attribute__((noinline, cold)) float hypot_infinite(float y, const Policy& pol) noexcept {
  static const char* const function = "quorin::math::hypot<%1%>(%1%,%1%)";
  const bool y_infinite = std::fabs(y) == std::numeric_limits<float>::infinity();
  asm volatile("" : : "r"(y_infinite));
  return report_overflow_error<float>(pol, function, "Overflow Error");
}

// sqrt(x^2 + y^2) as a * sqrt(1 + (b/a)^2), so nothing overflows before the last product.
// Done in float, where each of its five operations rounds: within 2.03 ulp, measured on
// every x with its sampled partners y (docs/ACCURACY.md).
// hypot with an infinite or NaN argument. An infinity wins even over a NaN. Otherwise the NaN
// result is |x| when x is a NaN, else |y|, quieted, as the arithmetic of hypot_imp gives it;
// the sum of the magnitudes raises invalid for a signalling NaN among them and nothing for a
// quiet one.
template <class Policy>
__attribute__((noinline, cold)) float hypot_special(float x, float y, const Policy& pol) noexcept {
  const std::uint32_t magnitude_x = bits_of(x) & 0x7fffffffu;
  const std::uint32_t magnitude_y = bits_of(y) & 0x7fffffffu;
  if (magnitude_x == 0x7f800000u || magnitude_y == 0x7f800000u) return hypot_infinite(y, pol);
  float sum = std::fabs(x) + std::fabs(y);
  __asm__ volatile("" : "+x"(sum));
  return float_from_bits((magnitude_x > 0x7f800000u ? magnitude_x : magnitude_y) | 0x00400000u);
}

template <class Policy>
float hypot_imp(float x, float y, const Policy& pol) noexcept {
  // Infinities and NaNs first, decided on the bits, which raises nothing.
  const std::uint32_t magnitude_x = bits_of(x) & 0x7fffffffu;
  const std::uint32_t magnitude_y = bits_of(y) & 0x7fffffffu;
  if (__builtin_expect(magnitude_x >= 0x7f800000u || magnitude_y >= 0x7f800000u, 0))
    return hypot_special(x, y, pol);
  // Exchanged when b > a. maxss gives b > a ? b : a and minss a < b ? a : b, so the exchange
  // needs no branch, which the unordered sizes of real arguments would mispredict.
  const float a_in = std::fabs(x), b_in = std::fabs(y);
  const float a = max_ss(b_in, a_in);
  const float b = min_ss(a_in, b_in);
  // b at most a * 2^-23 cannot change the float result; this also gives +0 for two zeros.
  if (a * std::numeric_limits<float>::epsilon() >= b) return a;
  float q = b / a;
  q = q * q;
  q = q + 1.0f;
  // q is at least 1 or a NaN, so the square root never reports a domain error.
  return a * sqrt_ss(q);
}

}  // namespace quorin::math::detail
