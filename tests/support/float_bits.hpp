// Bit-level helpers shared by the tests: results are compared as bit patterns.
#pragma once

#include <cerrno>
#include <cstdint>

#include "harness/float_bits.hpp"

// The tests' short names for the shared casts.
inline std::uint32_t bits(float f) {
  return quorin_harness::bits_of(f);
}
inline std::uint64_t bits(double d) {
  return quorin_harness::bits_of(d);
}
inline float from_bits(std::uint32_t b) {
  return quorin_harness::float_of(b);
}
inline double from_bits64(std::uint64_t b) {
  return quorin_harness::double_of(b);
}

// The positive quiet NaN with an empty payload that domain and pole errors return.
constexpr std::uint32_t default_nan_bits = 0x7fc00000u;
constexpr std::uint64_t default_nan_bits64 = 0x7ff8000000000000ull;

// Calls f with errno cleared and returns the errno it left.
template <class F>
int errno_after(F&& f) {
  errno = 0;
  f();
  return errno;
}
