// The bit casts: a float or double read as its bit pattern and back, with no conversion.
// Every routine that decides on a bit pattern uses these, and so does every program around
// the library that makes inputs or compares results as bits.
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

}  // namespace quorin::math::detail
