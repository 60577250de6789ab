// Bit access and spacing of binary32 values, shared by the measurement and its MPFR wrapper.
#pragma once

#include <cmath>
#include <cstdint>

#include "quorin/math/bits.hpp"

namespace quorin_accuracy {

using quorin::math::detail::bits_of;
using quorin::math::detail::float_from_bits;

// The binary32 spacing at a real value of magnitude a: 2^(k-23) on [2^k, 2^(k+1)), 2^-149
// below the smallest normal. Above the float range it goes on as if the exponent did.
inline double spacing_at(double a) {
  a = std::fabs(a);
  if (a < 0x1p-126) return 0x1p-149;
  int e;
  std::frexp(a, &e);  // a = m·2^e with 0.5 <= m < 1
  return std::ldexp(1.0, e - 24);
}

// Where a real value of magnitude a (a double, below 2^128) falls on the binary32 grid: the
// spacing there, and the fraction of a spacing past the float at or below it. Exact, from
// the bits: on [2^k, 2^(k+1)) the low 29 of the double's 52 fraction bits are that fraction.
struct grid_position {
  double spacing;
  double inverse_spacing;
  double fraction;
};

inline grid_position position_on_grid(double a) {
  a = std::fabs(a);
  if (a < 0x1p-126) {
    const double q = a * 0x1p149;
    return {0x1p-149, 0x1p149, q - std::floor(q)};
  }
  const std::uint64_t b = quorin::math::detail::bits_of(a);
  const int exponent = static_cast<int>(b >> 52) - 1023;
  const double spacing = quorin::math::detail::double_from_bits(
      static_cast<std::uint64_t>(exponent - 23 + 1023) << 52);
  const double inverse = quorin::math::detail::double_from_bits(
      static_cast<std::uint64_t>(23 - exponent + 1023) << 52);
  return {spacing, inverse, static_cast<double>(b & ((1ull << 29) - 1)) * 0x1p-29};
}

// The next float up and down in the ordered set, with +0 and -0 one value and a step onto
// zero from below giving -0, as IEEE nextUp and nextDown do. NaNs are not stepped.
inline float next_up(float x) {
  const std::uint32_t b = bits_of(x);
  if ((b & 0x7fffffffu) == 0) return float_from_bits(1u);
  if (b == 0x7f800000u) return x;
  return float_from_bits(b & 0x80000000u ? b - 1 : b + 1);
}

inline float next_down(float x) { return -next_up(-x); }

}  // namespace quorin_accuracy
