// The entry points' frame helpers: the widening of a float argument and the bit casts that
// every routine deciding on a bit pattern uses.
#pragma once

#include <cstdint>
#include <cstring>

namespace quorin::math::detail {

// The bits of one type read as another of the same size, with no conversion.
template <class To, class From>
inline To bit_cast(From x) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  To y;
  std::memcpy(&y, &x, sizeof y);
  return y;
}
inline std::uint32_t bits_of(float x) noexcept {
  return bit_cast<std::uint32_t>(x);
}
inline float float_from_bits(std::uint32_t b) noexcept {
  return bit_cast<float>(b);
}
inline std::uint64_t bits_of(double x) noexcept {
  return bit_cast<std::uint64_t>(x);
}
inline double double_from_bits(std::uint64_t b) noexcept {
  return bit_cast<double>(b);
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
