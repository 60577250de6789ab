// Exact operations done on the bit patterns instead of through a call into the C library.
// Each gives the same bits as the platform function it stands for and leaves errno and the
// exception flags as that function would; an argument outside its fast range goes to the
// platform function itself.
#pragma once

#include <cmath>
#include <cstdint>

#include "quorin/math/bits.hpp"

namespace quorin::math::detail {

// The C library's own functions, for the arguments the fast paths below leave to them.
extern "C" double c_library_frexp(double, int*) noexcept __asm__("frexp");
extern "C" float c_library_frexpf(float, int*) noexcept __asm__("frexpf");
extern "C" float c_library_ldexpf(float, int) noexcept __asm__("ldexpf");

// 2^k for -1022 <= k <= 1023, built from its exponent field.
inline double power_of_two(int k) noexcept {
  return double_from_bits(static_cast<std::uint64_t>(k + 1023) << 52);
}

// frexp for a normal double, whose exponent field alone gives e; zeros, subnormals,
// infinities and NaNs go to the platform's frexp. frexp is exact and stores no errno.
inline double exact_frexp(double x, int* e) noexcept {
  const std::uint64_t b = bits_of(x);
  const unsigned field = static_cast<unsigned>(b >> 52) & 0x7ff;
  if (__builtin_expect(field - 1 >= 0x7fe, 0)) return c_library_frexp(x, e);
  *e = static_cast<int>(field) - 1022;
  return double_from_bits((b & 0x800fffffffffffffull) | 0x3fe0000000000000ull);
}

// frexpf for a normal float; zeros, subnormals, infinities and NaNs go to the platform.
inline float exact_frexpf(float x, int* e) noexcept {
  const std::uint32_t b = bits_of(x);
  const unsigned field = (b >> 23) & 0xff;
  if (__builtin_expect(field - 1 >= 0xfe, 0)) return c_library_frexpf(x, e);
  *e = static_cast<int>(field) - 126;
  return float_from_bits((b & 0x807fffffu) | 0x3f000000u);
}

// ldexpf when both x and the result are normal floats: the exponent field moves and nothing
// rounds, so no flag is raised and, as in the platform's ldexpf, no errno is stored. Every
// other case (zeros, subnormals, overflow, underflow to zero with its ERANGE) goes to the
// platform's ldexpf.
inline float exact_ldexpf(float x, int n) noexcept {
  const std::uint32_t b = bits_of(x);
  const int field = static_cast<int>((b >> 23) & 0xff);
  if (__builtin_expect(field >= 1 && field <= 254 && n >= 1 - field && n <= 254 - field, 1)) {
    return float_from_bits(b + (static_cast<std::uint32_t>(n) << 23));
  }
  return c_library_ldexpf(x, n);
}

}  // namespace quorin::math::detail
