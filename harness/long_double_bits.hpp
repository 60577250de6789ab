// The x87 long double as its two fields, for the directions of nexttowardf: a value made
// from its bits never passes through an x87 load that would quiet a signalling NaN.
#pragma once

#include <cstdint>
#include <cstring>

namespace quorin_harness {

// The 80-bit value with this sign and exponent (bit 15 the sign) and this significand (bit
// 63 the explicit integer bit, bit 62 a NaN's quiet bit).
inline long double long_double_from_parts(std::uint16_t sign_exponent, std::uint64_t significand) {
  long double v = 0;
  std::memcpy(&v, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &sign_exponent, sizeof sign_exponent);
  return v;
}

}  // namespace quorin_harness
