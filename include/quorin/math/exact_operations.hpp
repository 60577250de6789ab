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

}  // namespace quorin::math::detail
