#include <cmath>
#include <cstdint>

#include "quorin/math/bits.hpp"
#include "quorin_math_c99f.h"

// Every predicate decides on the bit pattern, so that none raises a floating-point
// exception, as C's own classification macros do not: an ordered comparison with a NaN
// would raise invalid. With a = |x| as bits, the values between the limits below are the
// same classes that float comparisons with 0, FLT_MIN and FLT_MAX give.
namespace quorin::math::tr1 {

namespace {
constexpr std::uint32_t magnitude_mask = 0x7fffffffu;
constexpr std::uint32_t infinity_bits = 0x7f800000u;  // above it only NaNs
constexpr std::uint32_t flt_min_bits = 0x00800000u;   // 2^-126, the smallest normal

std::uint32_t magnitude_bits(float x) noexcept {
  return detail::bits_of(x) & magnitude_mask;
}
}  // namespace

template <>
int fpclassify<float>(float x) noexcept {
  const std::uint32_t a = magnitude_bits(x);
  if (a > infinity_bits) return FP_NAN;
  if (a == infinity_bits) return FP_INFINITE;
  if (a >= flt_min_bits) return FP_NORMAL;
  if (a != 0) return FP_SUBNORMAL;
  return FP_ZERO;
}

template <>
bool isnan<float>(float x) noexcept {
  return magnitude_bits(x) > infinity_bits;
}

template <>
bool isnormal<float>(float x) noexcept {
  const std::uint32_t a = magnitude_bits(x);
  return a >= flt_min_bits && a < infinity_bits;
}

template <>
bool isinf<float>(float x) noexcept {
  return magnitude_bits(x) == infinity_bits;
}

template <>
bool isfinite<float>(float x) noexcept {
  return magnitude_bits(x) < infinity_bits;
}

// The sign bit itself, for zeros, infinities and NaNs alike.
template <>
bool signbit<float>(float x) noexcept {
  return (detail::bits_of(x) >> 31) != 0;
}

}  // namespace quorin::math::tr1
