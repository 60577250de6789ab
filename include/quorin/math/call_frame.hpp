// The entry points' frame helpers: the widening of a float argument and the bit casts that
// every routine deciding on a bit pattern uses.
#pragma once

#include <cstdint>
#include <cstring>

namespace quorin::math::detail {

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

// The entry points' widening of the float argument. It must really take place: it is what
// turns a signalling NaN into a quiet one, and on the paths that return the argument itself
// the compiler would otherwise fold the widening and the final narrowing away, handing the
// signalling NaN back. The empty asm makes the double opaque and costs no instruction.
inline double widen_argument(float x) noexcept {
  double z = x;
  __asm__("" : "+x"(z));
  return z;
}

}  // namespace quorin::math::detail
