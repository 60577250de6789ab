// Rounding to integral values, and sign, order and magnitude. All of it works in float
// throughout: no promotion and no narrowing.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "quorin/math/error_handling.hpp"

namespace quorin::math::detail {

// The C library's floorf and ceilf themselves, under names the compiler does not expand
// inline.
extern "C" float platform_floorf(float) noexcept __asm__("floorf");
extern "C" float platform_ceilf(float) noexcept __asm__("ceilf");

// NaNs fail the comparison, so they count as not finite too.
inline bool is_finite_value(float x) noexcept {
  return std::fabs(x) <= std::numeric_limits<float>::max();
}

// Nearest integral value, halves away from zero, for a finite x. A small x of either sign
// gives +0. r - x and x - r are exact, and from 2^23 up ceilf and floorf return x.
inline float round_nearest(float x) noexcept {
  if (-0.5f < x && x < 0.5f) return 0.0f;
  if (x > 0) {
    float r = platform_ceilf(x);
    if (r - x > 0.5f) r -= 1.0f;
    return r;
  }
  float r = platform_floorf(x);
  if (x - r > 0.5f) r += 1.0f;
  return r;
}

template <class Policy>
float round_imp(float x, const Policy& pol) noexcept {
  static const char* const function = "quorin::math::round<%1%>(%1%)";
  if (!is_finite_value(x))
    return report_rounding_error<float, float>(x, pol, function,
                                               "Value %1% can not be represented");
  return round_nearest(x);
}

// Toward zero; a zero result keeps the sign of x.
template <class Policy>
float trunc_imp(float x, const Policy& pol) noexcept {
  static const char* const function = "quorin::math::trunc<%1%>(%1%)";
  if (!is_finite_value(x))
    return report_rounding_error<float, float>(x, pol, function,
                                               "Value %1% can not be represented");
  return x >= 0 ? platform_floorf(x) : platform_ceilf(x);  // -0 >= 0, so floorf keeps -0
}

// Nearest integer of type R, halves away from zero; outside R's range a rounding error.
template <class R, class Policy>
R lround_imp(float x, const Policy& pol) noexcept {
  static const char* const function = "quorin::math::lround<%1%>(%1%)";
  static_assert(std::numeric_limits<R>::digits == 63, "the range test assumes 64-bit results");
  if (!is_finite_value(x))
    return report_rounding_error<float, R>(x, pol, function, "Value %1% can not be represented");
  if (-0.5f < x && x < 0.5f) return 0;
  const float r = round_nearest(x);
  // In float: -2^63 itself fits, 2^63 does not.
  if (r >= 0x1p63f || r < -0x1p63f)
    return report_rounding_error<float, R>(x, pol, function, "Value %1% can not be represented");
  return static_cast<R>(r);
}

inline std::uint32_t sign_bit_of(float x) noexcept {
  std::uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b & 0x80000000u;
}

// |x| with the sign of y, by flipping the bit: every value, NaNs included, keeps its
// payload.
inline float copysign_imp(float x, float y) noexcept {
  if (sign_bit_of(x) == sign_bit_of(y)) return x;
  std::uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  b ^= 0x80000000u;
  std::memcpy(&x, &b, sizeof b);
  return x;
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
template <class Policy>
float hypot_imp(float x, float y, const Policy& pol) noexcept {
  static const char* const function = "quorin::math::hypot<%1%>(%1%,%1%)";
  constexpr float infinity = std::numeric_limits<float>::infinity();
  float a = std::fabs(x);
  float b = std::fabs(y);
  // An infinite argument wins even over a NaN.
  if (a == infinity || b == infinity)
    return report_overflow_error<float>(pol, function, "Overflow Error");
  if (b > a) std::swap(a, b);  // with a NaN nothing is exchanged
  // b at most a * 2^-23 cannot change the float result; this also gives +0 for two zeros.
  if (a * std::numeric_limits<float>::epsilon() >= b) return a;
  float q = b / a;
  q = q * q;
  q = q + 1.0f;
  return a * std::sqrt(q);
}

}  // namespace quorin::math::detail
