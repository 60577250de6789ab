// Exact operations done on the bit patterns instead of through a call into the C library.
// Each gives the same bits as the platform function it stands for and leaves errno and the
// exception flags as that function would; an argument outside its fast range goes to the
// platform function itself.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace quorin::math::detail {

inline std::uint64_t bits_of(double x) noexcept {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}
inline double double_from_bits(std::uint64_t b) noexcept {
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// 2^k for -1022 <= k <= 1023, built from its exponent field.
inline double power_of_two(int k) noexcept {
  return double_from_bits(static_cast<std::uint64_t>(k + 1023) << 52);
}

// frexp for a normal double, whose exponent field alone gives e; zeros, subnormals,
// infinities and NaNs go to the platform's frexp. frexp is exact and stores no errno.
inline double exact_frexp(double x, int* e) noexcept {
  const std::uint64_t b = bits_of(x);
  const unsigned field = static_cast<unsigned>(b >> 52) & 0x7ff;
  if (__builtin_expect(field - 1 >= 0x7fe, 0)) return std::frexp(x, e);
  *e = static_cast<int>(field) - 1022;
  return double_from_bits((b & 0x800fffffffffffffull) | 0x3fe0000000000000ull);
}

inline std::uint32_t bits_of(float x) noexcept {
  std::uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}
inline float float_from_bits(std::uint32_t b) noexcept {
  float x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// floorf and ceilf for finite x by clearing the fraction bits: the result is exact and raises
// no flag, as the platform's does. Infinities and NaNs go to the platform (a signalling NaN
// comes back quiet there, raising invalid).
inline float exact_floorf(float x) noexcept {
  std::uint32_t b = bits_of(x);
  const int e = static_cast<int>((b >> 23) & 0xff) - 127;
  if (e >= 23) return __builtin_expect(e == 128, 0) ? ::floorf(x) : x;  // already integral
  if (e < 0) {
    // |x| < 1: zeros stay, other positives give +0, negatives -1.
    if ((b & 0x7fffffff) == 0) return x;
    return (b >> 31) ? -1.0f : 0.0f;
  }
  const std::uint32_t fraction = 0x007fffffu >> e;
  if ((b & fraction) == 0) return x;
  if (b >> 31) b += fraction;  // towards -infinity: a negative value grows in magnitude
  return float_from_bits(b & ~fraction);
}

inline float exact_ceilf(float x) noexcept {
  std::uint32_t b = bits_of(x);
  const int e = static_cast<int>((b >> 23) & 0xff) - 127;
  if (e >= 23) return __builtin_expect(e == 128, 0) ? ::ceilf(x) : x;
  if (e < 0) {
    // |x| < 1: zeros stay, other negatives give -0, positives 1.
    if ((b & 0x7fffffff) == 0) return x;
    return (b >> 31) ? -0.0f : 1.0f;
  }
  const std::uint32_t fraction = 0x007fffffu >> e;
  if ((b & fraction) == 0) return x;
  if (!(b >> 31)) b += fraction;
  return float_from_bits(b & ~fraction);
}

}  // namespace quorin::math::detail
