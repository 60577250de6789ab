#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "quorin_math_c99f.h"

// Every test but signbit compares values in float; none reads the exponent field, and a
// NaN fails every ordered comparison.
namespace quorin::math::tr1 {

template <>
int fpclassify<float>(float x) noexcept {
  const float a = std::fabs(x);
  if (a != a) return FP_NAN;
  if (a > FLT_MAX) return FP_INFINITE;
  if (a >= FLT_MIN) return FP_NORMAL;
  if (a != 0) return FP_SUBNORMAL;
  return FP_ZERO;
}

template <>
bool isnan<float>(float x) noexcept {
  return x != x;
}

template <>
bool isnormal<float>(float x) noexcept {
  const float a = std::fabs(x);
  return FLT_MIN <= a && a <= FLT_MAX;
}

template <>
bool isinf<float>(float x) noexcept {
  return std::fabs(x) > FLT_MAX;
}

template <>
bool isfinite<float>(float x) noexcept {
  return std::fabs(x) <= FLT_MAX;
}

// The sign bit itself, for zeros, infinities and NaNs alike.
template <>
bool signbit<float>(float x) noexcept {
  std::uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return (b >> 31) != 0;
}

}  // namespace quorin::math::tr1
